talbrix_bench(bench_registry SOURCES RegistryBench.cpp LIBS Talbrix::platform Qt6::Core)
