# The page checks over a whole datapack against xmllint --html --noout.
dravik_add_bench(bench_check SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_check.cpp LIBS Qt6::Core)
target_compile_definitions(bench_check PRIVATE DRAVIK_DEVTOOLS_EXE="$<TARGET_FILE:dravik-devtools>")
add_dependencies(bench_check dravik-devtools)
