# Replace-all through the search engine against QString::replace.
dravik_add_bench(bench_search SOURCES bench_search.cpp LIBS dravik_search_ui)
