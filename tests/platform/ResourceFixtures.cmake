# Resource libraries for the ResourceLibrary tests, named as the drawing tool names them.
set(QV_RESOURCE_FIXTURES_DIR ${CMAKE_BINARY_DIR}/tests/resource-fixtures)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/red16x8.jpg jpeg_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," jpeg_bytes "${jpeg_hex}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/resource-fixture/red16x8.jpg.inc
     "const unsigned char redJpeg[] = {${jpeg_bytes}};\n")
set(fixture_libraries "")
foreach(flavour test foreign notable wildexport wildtable wildcount wildname wilddata)
  set(target qvtest-resource-${flavour})
  add_library(${target} MODULE ResourceFixtureLibrary.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}
                             ${CMAKE_CURRENT_BINARY_DIR}/resource-fixture)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME qdraw${flavour} SUFFIX ".dll"
                        LIBRARY_OUTPUT_DIRECTORY ${QV_RESOURCE_FIXTURES_DIR}
                        CXX_VISIBILITY_PRESET hidden)
  qv_warnings(${target})
  list(APPEND fixture_libraries ${target})
endforeach()
target_compile_definitions(qvtest-resource-foreign PRIVATE QV_FIXTURE_FOREIGN_TABLE)
target_compile_definitions(qvtest-resource-notable PRIVATE QV_FIXTURE_NO_TABLE)
foreach(wild EXPORT TABLE COUNT NAME DATA)
  string(TOLOWER ${wild} flavour)
  target_compile_definitions(qvtest-resource-wild${flavour} PRIVATE QV_FIXTURE_WILD_${wild})
endforeach()
target_compile_definitions(platform_unit_tests PRIVATE
                           QV_RESOURCE_FIXTURES_DIR="${QV_RESOURCE_FIXTURES_DIR}")
add_dependencies(platform_unit_tests ${fixture_libraries})
