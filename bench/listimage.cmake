find_package(ZLIB REQUIRED)
talbrix_bench(bench_list_image SOURCES ListImageBench.cpp LIBS Talbrix::objectlist ZLIB::ZLIB)
target_include_directories(bench_list_image PRIVATE ${PROJECT_SOURCE_DIR}/tests/objectlist)
