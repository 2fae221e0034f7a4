# Documents, start-up and the preview refresh of the main window.

# Open and save of a 10 MB document against plain QFile calls; open in the main
# window against a bare editor; a 5 MB page of one line.
dravik_add_bench(bench_documents SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_documents.cpp LIBS dravik_app Qt6::Test)

# The least program that shows a page in Qt WebEngine: the start-up baseline.
add_executable(startup_minimal EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/startup_minimal.cpp)
target_link_libraries(startup_minimal PRIVATE Qt6::Widgets Qt6::WebEngineWidgets)

# Launches of the editor to its first preview against launches of startup_minimal.
dravik_add_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp LIBS dravik_app)
target_compile_definitions(bench_startup PRIVATE
  DRAVIK_DEVTOOLS_EXE="$<TARGET_FILE:dravik-devtools>"
  STARTUP_MINIMAL_EXE="$<TARGET_FILE:startup_minimal>")
add_dependencies(bench_startup dravik-devtools startup_minimal)

# The refresh tick to every browser shown loaded, in the benchmark's process.
dravik_add_bench(bench_refresh SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_refresh.cpp LIBS dravik_app)
add_dependencies(bench_refresh dravik_assets)

# A key press in the real main window to the painted editor, on 2,000 and
# 20,000 lines, against a bare QsciScintilla with the same lexer.
dravik_add_bench(bench_typing SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_typing.cpp LIBS dravik_app)
