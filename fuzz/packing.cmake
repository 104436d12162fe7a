talbrix_fuzz_target(packing FuzzPacking PackingTarget.cpp objectlist)
# The compressors are compiled into the target itself so that they carry the fuzzer's coverage and
# sanitizer instrumentation; the library's copies are then not linked.
target_sources(fuzz_packing PRIVATE
  ${PROJECT_SOURCE_DIR}/objectlist/Lzrw1kh.cpp
  ${PROJECT_SOURCE_DIR}/objectlist/Lzhuf.cpp
  ${PROJECT_SOURCE_DIR}/objectlist/Packing.cpp)
