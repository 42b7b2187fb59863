class A { String s = """
  text \""" 
 """; char c = '\n'; }
