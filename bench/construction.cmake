# Builds the construction view's document, whose texts need an application: a main of its own.
add_executable(bench_construction ConstructionBench.cpp)
target_link_libraries(bench_construction PRIVATE Talbrix::construction benchmark::benchmark)
