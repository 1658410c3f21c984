# Run at install time (and so when the package is made): builds CITY.DAT and MILEAGE.DAT from
# the shipped seeds with the loader just built, aside, and moves them into the share folder
# whole. Expects LOADER and SEEDS to be set by the install code that includes it.
set(share "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/zorvante")
set(staging "${share}/.master-data")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}")
message(STATUS "Building the master data: ${share}/CITY.DAT, ${share}/MILEAGE.DAT")
execute_process(COMMAND "${LOADER}" "${SEEDS}" "${staging}" RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${staging}")
  message(FATAL_ERROR "the master-data loader failed: ${status}")
endif()
foreach(name CITY.DAT MILEAGE.DAT)
  file(CHMOD "${staging}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(RENAME "${staging}/${name}" "${share}/${name}")
endforeach()
file(REMOVE_RECURSE "${staging}")
