// The SDL front end lives in this folder.
