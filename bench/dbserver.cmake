talbrix_bench(bench_dbserver SOURCES DBServerBench.cpp LIBS Talbrix::dbserver_tables Talbrix::platform Qt6::Core)
add_dependencies(bench_dbserver ComDBTalbrix)
target_compile_definitions(bench_dbserver PRIVATE TALBRIX_DBSERVER_LIB="$<TARGET_FILE:ComDBTalbrix>")
