# One target per unpacker of the packed image.
talbrix_fuzz_target(lzrw1kh FuzzLzrw1kh Lzrw1khTarget.cpp Talbrix::objectlist)
talbrix_fuzz_target(lzhuf FuzzLzhuf LzhufTarget.cpp Talbrix::objectlist)
