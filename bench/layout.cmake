talbrix_bench(bench_layout SOURCES LayoutBench.cpp LIBS Talbrix::model Talbrix::platform)
