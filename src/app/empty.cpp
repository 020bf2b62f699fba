// Keeps a layer's library valid while its folder is still empty.
