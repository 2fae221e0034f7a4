# A datapack folder as a whole: opening it with its link index against reading
# every page's bytes; find in files against grep -rn; the index's memory
# against the pages' size on disk.
dravik_add_bench(bench_datapack SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_datapack.cpp LIBS dravik_datapack)
