dravik_add_bench(bench_previewlinks SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_previewlinks.cpp LIBS dravik_preview_core dravik_text)

# A folder of pages rendered to pictures against a bare view loading and
# grabbing the same pages.
dravik_add_bench(bench_folderrender SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_folderrender.cpp LIBS dravik_preview_ui)
add_dependencies(bench_folderrender dravik_assets)

# A refresh of a page with 30 textures of the user's client against the same
# pictures from a textures folder. The client is made by the tests' writer.
if(TARGET dravik_client_writer)
  dravik_add_bench(bench_clienttextures SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_clienttextures.cpp
    LIBS dravik_preview_ui dravik_client_writer)
  target_include_directories(bench_clienttextures PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
