# Third-party libraries, each as an imported target.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(AVFILTER REQUIRED libavfilter)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0 libplist++-2.0)
pkg_check_modules(GPHOTO2 REQUIRED IMPORTED_TARGET libgphoto2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

# Libraries opened with dlopen on first use (platform/SharedLibrary.h): their headers, and
# the name to open (the library's SONAME) as TAGMOOR_<NAME>_SONAME.
function(tagmoor_lazy_library target pkg fallback)
  set(soname "${fallback}")
  find_library(lib_${pkg} NAMES ${${pkg}_LIBRARIES} HINTS ${${pkg}_LIBRARY_DIRS})
  find_program(TAGMOOR_OBJDUMP objdump)
  if(lib_${pkg} AND TAGMOOR_OBJDUMP)
    execute_process(COMMAND ${TAGMOOR_OBJDUMP} -p ${lib_${pkg}} OUTPUT_VARIABLE dump ERROR_QUIET)
    if(dump MATCHES "SONAME +([^\n ]+)")
      set(soname "${CMAKE_MATCH_1}")
    endif()
  endif()
  add_library(${target} INTERFACE IMPORTED)
  string(TOUPPER "${pkg}" upper)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${${pkg}_INCLUDE_DIRS}"
    INTERFACE_COMPILE_DEFINITIONS "TAGMOOR_${upper}_SONAME=\"${soname}\""
    INTERFACE_LINK_LIBRARIES "${CMAKE_DL_LIBS}")
endfunction()
tagmoor_lazy_library(Tagmoor::heif_lazy LIBHEIF libheif.so.1)
tagmoor_lazy_library(Tagmoor::avfilter_lazy AVFILTER libavfilter.so.8)

find_path(ID3_INCLUDE_DIR id3/tag.h REQUIRED)
find_library(ID3_LIBRARY NAMES id3 id3-3.8 REQUIRED)
add_library(Tagmoor::id3 UNKNOWN IMPORTED)
set_target_properties(Tagmoor::id3 PROPERTIES
  IMPORTED_LOCATION "${ID3_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${ID3_INCLUDE_DIR}")

if(TAGMOOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAGMOOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
