talbrix_bench(bench_cad SOURCES IntersectionsBench.cpp LIBS Talbrix::cad)
