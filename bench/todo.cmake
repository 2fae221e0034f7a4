dravik_add_bench(bench_todo SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_todo.cpp LIBS dravik_todo_ui)
