talbrix_bench(bench_geometry SOURCES GeometryBench.cpp LIBS Talbrix::geometry)
