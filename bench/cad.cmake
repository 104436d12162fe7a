talbrix_bench(bench_cad SOURCES IntersectionsBench.cpp CADComplexEntitiesBench.cpp CADEntityListBench.cpp LIBS Talbrix::cad)
# Draws in a real context: run under an X display (xvfb-run -a).
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(bench_cad_text CADTextBench.cpp)
target_link_libraries(bench_cad_text PRIVATE Talbrix::cad Qt6::Widgets benchmark::benchmark)
add_executable(bench_cad_entities CADEntitiesBench.cpp)
target_link_libraries(bench_cad_entities PRIVATE Talbrix::cad Qt6::Widgets benchmark::benchmark)
add_executable(bench_cad_scene_render CADSceneRenderBench.cpp)
target_link_libraries(bench_cad_scene_render PRIVATE Talbrix::cad Qt6::Widgets benchmark::benchmark)
