## A short tour of orvenf: every call is checked against Octave's own result.
disp ("orvenf demo");
disp ("  unknown names end the call with an error, and the session goes on:");
try
  orvenf ("f07xyz");
catch err
  printf ("    error: %s\n", strtrim (err.message));
end_try_catch

routines = {"f07adf", "f02aaf"};
have = @(name) ! strcmp (lasterr_of (name), "Routine not found.");

function msg = lasterr_of (name)
  msg = "";
  try
    orvenf (name);
  catch err
    msg = strtrim (regexprep (err.message, "^orvenf: ", ""));
  end_try_catch
endfunction

if (have ("f07adf"))
  a = magic (4) + eye (4);
  [lu_f, ipiv, info] = orvenf ("f07adf", a, 4, 4, 4);
  [L, U, p] = lu (a, "vector");
  printf ("  f07adf: LU of magic(4)+eye(4), INFO = %d, pivots [%s], max |U - U_octave| = %.2g\n", ...
          info, num2str (ipiv'), max (max (abs (triu (lu_f) - U))));
endif
if (have ("f02aaf"))
  a = hilb (5);
  [ev, ifail] = orvenf ("f02aaf", a, 5, 5, 1);
  printf ("  f02aaf: eigenvalues of hilb(5), IFAIL = %d, max |ev - eig| = %.2g\n", ...
          ifail, max (abs (ev - eig (a))));
endif
disp ("demo done");
