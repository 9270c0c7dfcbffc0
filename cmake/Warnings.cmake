# Warnings for the project's own targets; third-party headers come in as system includes.
function(tw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                           -Wno-unused-parameter)
  # GCC 12's optimiser reports overlaps and overflows inside libstdc++'s own string and vector code
  # that cannot happen ("literal" + std::string, vector::insert of an initializer list; GCC bugs
  # 105329 and 107852, fixed in 13). They come only with optimisation, so only optimised builds
  # leave these four checks to newer compilers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set(gcc12_false_alarms -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:${gcc12_false_alarms}>")
  endif()
  if(TW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
