# Resource libraries for the resource picker tests, one per flavour (PickerFixtureLibrary.cpp).
# The tests copy them into a program folder of their own under the names the picker looks for.
set(QV_PICKER_FIXTURES_DIR ${CMAKE_BINARY_DIR}/tests/picker-fixtures)
file(READ ${PROJECT_SOURCE_DIR}/tests/platform/fixtures/red16x8.jpg jpeg_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," jpeg_bytes "${jpeg_hex}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/picker-fixture/red16x8.jpg.inc
     "const unsigned char redJpeg[] = {${jpeg_bytes}};\n")

set(picker_libraries "")
function(qv_picker_fixture flavour)
  set(target qvtest-picker-${flavour})
  add_library(${target} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/shell/PickerFixtureLibrary.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}
                             ${CMAKE_CURRENT_BINARY_DIR}/picker-fixture)
  target_compile_definitions(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${flavour} SUFFIX ".dll"
                        LIBRARY_OUTPUT_DIRECTORY ${QV_PICKER_FIXTURES_DIR}
                        CXX_VISIBILITY_PRESET hidden)
  qv_warnings(${target})
  set(picker_libraries ${picker_libraries} ${target} PARENT_SCOPE)
endfunction()
qv_picker_fixture(alfa QV_PICKER_HEADER="Alfa" QV_PICKER_NAME="Alfa" QV_PICKER_RES_TYPE=2)
qv_picker_fixture(gamma QV_PICKER_HEADER="Gamma" QV_PICKER_NAME="Gamma" QV_PICKER_RES_TYPE=1)
qv_picker_fixture(untitled QV_PICKER_NAME="Utan" QV_PICKER_RES_TYPE=1)
qv_picker_fixture(lower QV_PICKER_HEADER="Gemener" QV_PICKER_NAME="Gemener" QV_PICKER_RES_TYPE=1
                  QV_PICKER_VERIFY_LOWER)
qv_picker_fixture(other QV_PICKER_HEADER="Annan" QV_PICKER_NAME="Annan" QV_PICKER_RES_TYPE=1
                  QV_PICKER_VERIFY_OTHER)
qv_picker_fixture(unverified QV_PICKER_HEADER="Okontrollerad" QV_PICKER_NAME="Okontrollerad"
                  QV_PICKER_RES_TYPE=1 QV_PICKER_NO_VERIFY)
target_compile_definitions(drawtool_gui_tests PRIVATE
                           QV_PICKER_FIXTURES_DIR="${QV_PICKER_FIXTURES_DIR}")
add_dependencies(drawtool_gui_tests ${picker_libraries})
