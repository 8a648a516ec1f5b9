// Keeps the library non-empty; removed once real units land.
