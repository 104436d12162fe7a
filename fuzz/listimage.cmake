# The reader of the object-list byte image.
talbrix_fuzz_target(list_image FuzzListImage ListImageTarget.cpp Talbrix::objectlist)
