# The world's fixtures (generated tables, the demo game, sample games, map folders), shared by
# the world, front-end and end-to-end tests and by the benchmarks that start a demo game.
find_package(GTest REQUIRED)
add_library(world_fixtures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DemoGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapTestFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldTablesFixture.cpp
)
target_include_directories(world_fixtures PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(world_fixtures PUBLIC datagen_world GTest::gtest)
