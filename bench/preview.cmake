dravik_add_bench(bench_previewlinks SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_previewlinks.cpp LIBS dravik_preview_core dravik_text)

# A folder of pages rendered to pictures against a bare view loading and
# grabbing the same pages.
dravik_add_bench(bench_folderrender SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_folderrender.cpp LIBS dravik_preview_ui)
add_dependencies(bench_folderrender dravik_assets)
