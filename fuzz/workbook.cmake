# The reader of workbooks chosen for import.
talbrix_fuzz_target(workbook FuzzWorkbook WorkbookTarget.cpp Talbrix::platform)
