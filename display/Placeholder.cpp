namespace display {}
