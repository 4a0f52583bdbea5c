// Every layer library carries this translation unit, so a layer whose folder
// is still empty links as an ordinary (empty) static library.
