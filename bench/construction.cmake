talbrix_bench(bench_construction SOURCES ConstructionBench.cpp LIBS Talbrix::construction)
