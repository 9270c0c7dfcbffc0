# What a build tree takes on disk. The test run keeps three of them (sanitizers, plain and
# ThreadSanitizer), and most of their bytes are debug information and static libraries that copy
# every object they hold. Debug information stays whole but is written compressed (gdb, addr2line
# and the sanitizers' symbolizers read it as it is), and static libraries are thin: they name their
# objects in the tree instead of holding copies. Nothing here is installed, so no archive leaves
# the tree it points into.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

check_cxx_compiler_flag(-gz=zlib TW_CXX_HAS_GZ)
check_linker_flag(CXX -gz=zlib TW_LINKER_HAS_GZ)
if(TW_CXX_HAS_GZ AND TW_LINKER_HAS_GZ)
  add_compile_options(-gz=zlib)
  add_link_options(-gz=zlib)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()
