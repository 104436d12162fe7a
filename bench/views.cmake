# The scene of the building views; the document needs a GUI application (offscreen is enough).
add_executable(bench_views ViewsBench.cpp)
target_link_libraries(bench_views PRIVATE Talbrix::views benchmark::benchmark)
