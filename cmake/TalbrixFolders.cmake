# The list of subsystem folders must match the tree: a listed folder without a CMakeLists.txt (a
# misspelling) and a folder with one that is not listed (forgotten, so never built nor tested) both
# stop the configuration instead of being skipped.
function(talbrix_check_folders folders)
  foreach(folder IN LISTS folders)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "TALBRIX_FOLDERS names '${folder}', which has no CMakeLists.txt")
    endif()
  endforeach()
  # Folders of their own kind, not subsystems.
  set(not_subsystems tests bench fuzz cmake)
  file(GLOB found RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/*/CMakeLists.txt ${PROJECT_SOURCE_DIR}/*/*/CMakeLists.txt)
  foreach(file IN LISTS found)
    get_filename_component(folder ${file} DIRECTORY)
    get_filename_component(parent ${folder} DIRECTORY)
    string(REGEX REPLACE "/.*" "" top ${folder})
    if(folder IN_LIST folders OR parent IN_LIST folders OR top IN_LIST not_subsystems)
      continue()
    endif()
    message(FATAL_ERROR "${folder} has a CMakeLists.txt but is not listed in TALBRIX_FOLDERS")
  endforeach()
endfunction()
