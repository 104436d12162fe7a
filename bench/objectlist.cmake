talbrix_bench(bench_number_lists SOURCES NumberListsBench.cpp LIBS Talbrix::objectlist)
talbrix_bench(bench_universal_list SOURCES UniversalListBench.cpp LIBS Talbrix::objectlist)
