# Debian's split OpenCV -dev packages ship no CMake config; wrap the three libraries we use as the
# imported targets opencv_core, opencv_imgproc and opencv_imgcodecs. Sets KIRO_OPENCV_FOUND.
set(KIRO_OPENCV_FOUND TRUE)
find_path(KIRO_OPENCV_INCLUDE opencv2/core.hpp PATH_SUFFIXES opencv4)
if(NOT KIRO_OPENCV_INCLUDE)
  set(KIRO_OPENCV_FOUND FALSE)
endif()
foreach(_kiro_cv core imgproc imgcodecs)
  find_library(KIRO_OPENCV_${_kiro_cv} opencv_${_kiro_cv})
  if(NOT KIRO_OPENCV_${_kiro_cv})
    set(KIRO_OPENCV_FOUND FALSE)
  elseif(KIRO_OPENCV_INCLUDE AND NOT TARGET opencv_${_kiro_cv})
    add_library(opencv_${_kiro_cv} UNKNOWN IMPORTED)
    set_target_properties(opencv_${_kiro_cv} PROPERTIES IMPORTED_LOCATION ${KIRO_OPENCV_${_kiro_cv}}
      INTERFACE_INCLUDE_DIRECTORIES ${KIRO_OPENCV_INCLUDE})
  endif()
endforeach()
unset(_kiro_cv)
