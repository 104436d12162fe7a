talbrix_bench(bench_number_lists SOURCES NumberListsBench.cpp LIBS Talbrix::objectlist)
