# A datapack folder as a whole: opening it with its link index against reading
# every page's bytes, with and without the folder panel's scan and tree; find
# in files against grep -rn; the memory of the index (and of the panel's scan
# and tree) against the pages' size on disk.
dravik_add_bench(bench_datapack SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_datapack.cpp LIBS dravik_datapack_ui)
