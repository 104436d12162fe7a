talbrix_bench(bench_calcserver SOURCES AussendruckbeiwerteBench.cpp LIBS Talbrix::calcserver)
