find_package(ZLIB REQUIRED)
talbrix_bench(bench_packing SOURCES PackingBench.cpp LIBS Talbrix::objectlist ZLIB::ZLIB)
