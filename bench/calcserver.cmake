talbrix_bench(bench_calcserver SOURCES AussendruckbeiwerteBench.cpp LIBS Talbrix::calcserver)

talbrix_bench(bench_calculation SOURCES CalculationBench.cpp LIBS Talbrix::calcserver)
add_dependencies(bench_calculation Kalkora httpsrvr)
target_compile_definitions(bench_calculation PRIVATE
  TALBRIX_KALKORA_LIB="$<TARGET_FILE:Kalkora>"
  TALBRIX_HTTPSRVR="$<TARGET_FILE:httpsrvr>"
  TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects")

talbrix_bench(bench_nachweis SOURCES NachweisBench.cpp LIBS Talbrix::model)

talbrix_bench(bench_request SOURCES RequestSizeBench.cpp LIBS Talbrix::calcserver Talbrix::planningcore)
add_dependencies(bench_request talbrix_catalogue)
target_compile_definitions(bench_request PRIVATE
  TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects"
  TALBRIX_COMMON_FILES_DIR="${TALBRIX_COMMON_FILES_DIR}")

talbrix_bench(bench_gateway_first_call SOURCES GatewayFirstCallBench.cpp LIBS Talbrix::calcserver)
add_dependencies(bench_gateway_first_call Kalkora httpsrvr)
target_compile_definitions(bench_gateway_first_call PRIVATE
  TALBRIX_KALKORA_LIB="$<TARGET_FILE:Kalkora>"
  TALBRIX_HTTPSRVR="$<TARGET_FILE:httpsrvr>"
  TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects")
# The gateway's processor time comes from the tests' reader of /proc.
target_include_directories(bench_calculation PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_include_directories(bench_gateway_first_call PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

talbrix_bench(bench_calculation_memory SOURCES CalculationMemoryBench.cpp
  LIBS Talbrix::calcserver Talbrix::planningcore Talbrix::gateway)
add_dependencies(bench_calculation_memory Kalkora httpsrvr talbrix_catalogue)
target_compile_definitions(bench_calculation_memory PRIVATE
  TALBRIX_KALKORA_LIB="$<TARGET_FILE:Kalkora>"
  TALBRIX_HTTPSRVR="$<TARGET_FILE:httpsrvr>"
  TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects"
  TALBRIX_COMMON_FILES_DIR="${TALBRIX_COMMON_FILES_DIR}")
target_include_directories(bench_calculation_memory PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
