# Replace-all through the search engine against QString::replace; undo and
# redo of a replace-all in the main window against the replace-all.
dravik_add_bench(bench_search SOURCES bench_search.cpp LIBS dravik_search_ui dravik_app)
