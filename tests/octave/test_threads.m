% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Threads: every routine gives the same bits at one thread and at three.
## A table of calls covering all 34 routines, at orders where the library
## shares out the work, is run in two child Octave processes started with
## ORVEN_NUM_THREADS=1 and =3 and in this process at orvenf_threads (2); the
## bytes of every result (with its class and size) are hashed and compared.
## Among the calls, f02fjf's operator factorizes a matrix of order 300 with
## orvenf ('f07adf') at each step (a call from inside a user function) and
## solves with it, so its results carry the nested calls' bits too.  Then
## orvenf_threads: get, set, the default (the processors the process may run
## on), the precedence of the two variables, its errors, and the dispatcher's
## answer to names that are not routines.
##   test_threads ()                       the test
##   test_threads ("fingerprints", FILE)   writes the thread count and the
##                                         table's hashes to FILE (the child)
function test_threads (what, file)
  if (nargin == 2 && strcmp (what, "fingerprints"))
    write_fingerprints (file);
    return;
  endif
  check_same_bits ();
  check_count ();
  check_errors ();
endfunction

## ---------------------------------------------------------------- the bits

function check_same_bits ()
  folder = tempname ();
  mkdir (folder);
  cleanup = onCleanup (@() confirm_rmdir (folder));
  module_dir = fileparts (which ("orvenf"));
  tests_dir = fileparts (mfilename ("fullpath"));
  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  if (! exist (octave, "file"))
    octave = "octave-cli";
  endif
  child = @(threads) sprintf (["env ORVEN_NUM_THREADS=%d '%s' --no-gui --norc --no-history --quiet " ...
                               "--path '%s' --path '%s' --eval \"test_threads ('fingerprints', '%s')\" " ...
                               "> '%s.log' 2>&1"], ...
                              threads, octave, module_dir, tests_dir, ...
                              fullfile (folder, sprintf ("%d.txt", threads)), ...
                              fullfile (folder, sprintf ("%d", threads)));
  ## Both children at once, while this process runs the table at two threads.
  pid = system (sprintf ("(%s) & (%s) & wait", child (1), child (3)), false, "async");
  saved = getenv ("ORVEN_NUM_THREADS");
  unwind_protect
    orvenf_threads (2);
    t0 = tic ();
    [names, here] = fingerprints ();
    printf ("the table in this process at 2 threads: %.1f s\n", toc (t0));
  unwind_protect_cleanup
    restore_variable ("ORVEN_NUM_THREADS", saved);
    waitpid (pid);
  end_unwind_protect
  assert (numel (unique (names)) == 34, "the table covers %d routines, not 34", numel (unique (names)));

  for threads = [1 3]
    out = fullfile (folder, sprintf ("%d.txt", threads));
    assert (exist (out, "file") == 2, "the child at %d threads wrote nothing:\n%s", threads, ...
            fileread (fullfile (folder, sprintf ("%d.log", threads))));
    lines = strsplit (strtrim (fileread (out)), "\n");
    assert (strcmp (lines{1}, sprintf ("threads %d", threads)), ...
            "the child started with ORVEN_NUM_THREADS=%d reports [%s]", threads, lines{1});
    theirs = lines(2:end);
    assert (numel (theirs) == numel (here), "the child at %d threads made %d calls, this process %d", ...
            threads, numel (theirs), numel (here));
    for k = 1:numel (here)
      assert (strcmp (theirs{k}, here{k}), "call %d (%s): different bits at %d threads and at 2:\n  %s\n  %s", ...
              k, names{k}, threads, theirs{k}, here{k});
    endfor
  endfor
  printf ("%d calls of 34 routines: the same bits at 1, 2 and 3 threads\n", numel (here));
endfunction

function write_fingerprints (file)
  [names, prints, seconds] = fingerprints ();
  printf ("%s %.3f s\n", [names; num2cell(seconds)]{:});
  fid = fopen (file, "w");
  fprintf (fid, "threads %d\n", orvenf_threads ());
  fprintf (fid, "%s\n", prints{:});
  fclose (fid);
endfunction

## Runs the table; NAMES{k} is the routine of call k, PRINTS{k} a line with
## the class, size and hash of the bytes of each of its results, SECONDS(k)
## the time it took.
function [names, prints, seconds] = fingerprints ()
  calls = thread_cases ();
  names = cell (1, numel (calls));
  prints = cell (1, numel (calls));
  seconds = zeros (1, numel (calls));
  for k = 1:numel (calls)
    [name, nout, args] = calls{k}{:};
    res = cell (1, nout);
    t0 = tic ();
    [res{:}] = orvenf (name, args{:});
    seconds(k) = toc (t0);
    assert (res{end} == 0 || strcmp (name, "f04axf"), "%s: IFAIL or INFO = %d", name, res{end});
    names{k} = name;
    prints{k} = [name sprintf(" %s", cellfun (@fingerprint, res, "uniformoutput", false){:})];
  endfor
endfunction

function text = fingerprint (x)
  re = typecast (real (double (x(:))), "uint8");
  im = typecast (imag (double (x(:))), "uint8");
  text = sprintf ("%s%s:%s", class (x), mat2str (size (x)), hash ("md5", char ([re(:); im(:)]')));
endfunction

## Calls of all 34 routines: {name, number of results, arguments}.  Orders
## 200 to 300 (a least-squares matrix 2n by n), above the sizes at which
## the library starts sharing out work.
function calls = thread_cases ()
  n = 240;
  randn ("state", 11);
  rand ("state", 11);
  A = randn (n);
  S = A + A';
  G = randn (n);
  P = G * G' + n * eye (n);
  P = (P + P') / 2;
  b = randn (n, 1);
  B = randn (n, 20);
  C = complex (randn (n), randn (n));
  H = C + C';
  Bc = complex (randn (n, 20), randn (n, 20));
  A2 = randn (2 * n, n);
  b2 = randn (2 * n, 1);
  B2 = randn (2 * n, 20);
  C2 = complex (randn (2 * n, n), randn (2 * n, n));
  Bc2 = complex (randn (2 * n, 20), randn (2 * n, 20));

  calls = {};
  ## Linear systems and factorizations.
  [F, ipiv, ~] = orvenf ("f07adf", A, n, n, n);
  calls(end + 1) = {{"f07adf", 3, {A, n, n, n}}};
  calls(end + 1) = {{"f07aef", 2, {F, n, ipiv, B, n, "N", n, 20}}};
  calls(end + 1) = {{"f07aef", 2, {F, n, ipiv, B, n, "T", n, 20}}};
  [R, ~] = orvenf ("f07fdf", P, n, "L", n);
  calls(end + 1) = {{"f07fdf", 2, {P, n, "L", n}}};
  calls(end + 1) = {{"f07fdf", 2, {P, n, "U", n}}};
  calls(end + 1) = {{"f07fef", 2, {R, n, B, n, "L", n, 20}}};
  calls(end + 1) = {{"f04arf", 3, {A, n, b, n, 1}}};
  calls(end + 1) = {{"f04atf", 2, {A, n, b, n, n, 1}}};
  calls(end + 1) = {{"f04asf", 3, {P, n, b, n, 1}}};
  calls(end + 1) = {{"f04adf", 3, {C, n, Bc, n, n, 20, n, 1}}};
  d = 4 + rand (n, 1);
  e = randn (n, 1);
  calls(end + 1) = {{"f04faf", 4, {d, e, b, 0, n, 1}}};
  ## Variable bandwidth: half-bandwidth 30, the rows' envelopes packed.
  nrow = min ((1:n)', 31);
  Pb = S .* (abs ((1:n)' - (1:n)) <= 30) + n * eye (n);   # diagonally dominant
  env = cell2mat (arrayfun (@(i) Pb(i, i - nrow(i) + 1:i), (1:n)', "uniformoutput", false)')';
  lal = numel (env);
  [al, dl, ~] = orvenf ("f01mcf", env, nrow, n, lal, 1);
  calls(end + 1) = {{"f01mcf", 3, {env, nrow, n, lal, 1}}};
  calls(end + 1) = {{"f04mcf", 2, {al, dl, nrow, B, n, n, 1, n, lal, 20, 1}}};
  Sp = sprandn (n, n, 0.02) + 5 * speye (n);
  [sa, icn, ikeep, idisp, licn] = orvenf_sparse_lu (Sp);
  calls(end + 1) = {{"f04axf", 2, {sa, icn, ikeep, b, idisp, 1, licn, n}}};
  ## QR, least squares, SVD.
  calls(end + 1) = {{"f04jgf", 7, {A2, 2 * n, b2, 0, n, 4 * n, 2 * n, 1}}};
  [Fq, zeta, ~] = orvenf ("f01qcf", A2, 2 * n, 2 * n, n, 1);
  calls(end + 1) = {{"f01qcf", 3, {A2, 2 * n, 2 * n, n, 1}}};
  calls(end + 1) = {{"f01qdf", 2, {Fq, 2 * n, zeta, B2, 2 * n, "T", "S", 2 * n, n, 20, 1}}};
  calls(end + 1) = {{"f01qef", 2, {Fq, 2 * n, zeta, n, n, "S", 2 * n, 1}}};
  [Fc, theta, ~] = orvenf ("f01rcf", C2, 2 * n, 2 * n, n, 1);
  calls(end + 1) = {{"f01rcf", 3, {C2, 2 * n, 2 * n, n, 1}}};
  calls(end + 1) = {{"f01rdf", 2, {Fc, 2 * n, theta, Bc2, 2 * n, 2 * n, n, 20, "C", "S", 1}}};
  calls(end + 1) = {{"f01ref", 2, {Fc, 2 * n, theta, n, n, "S", 2 * n, 1}}};
  lw = n^2 + max (5 * n - 5, 2 * n);
  calls(end + 1) = {{"f02wef", 6, {A, n, 1, 1, n, zeros(lw, 1), true, true, 0, 0, n, n, 1}}};
  calls(end + 1) = {{"f02xef", 6, {C, zeros(5 * n, 1), true, true, n, 1, 0, 0, 1, n, zeros(n^2 + 2 * n, 1), n, n, 1}}};
  ## Eigenproblems.
  calls(end + 1) = {{"f02aaf", 2, {S, n, n, 1}}};
  calls(end + 1) = {{"f02abf", 3, {S, n, n, n, 1}}};
  calls(end + 1) = {{"f02adf", 2, {S, n, P, n, n, 1}}};
  calls(end + 1) = {{"f02aef", 3, {S, n, P, n, n, n, 1}}};
  calls(end + 1) = {{"f02aff", 4, {A, n, n, 1}}};
  calls(end + 1) = {{"f02agf", 6, {A, n, n, n, n, 1}}};
  calls(end + 1) = {{"f02ajf", 3, {real(C), n, imag(C), n, n, 1}}};
  calls(end + 1) = {{"f02akf", 5, {real(C), n, imag(C), n, n, n, n, 1}}};
  calls(end + 1) = {{"f02awf", 2, {real(H), n, imag(H), n, n, 1}}};
  calls(end + 1) = {{"f02axf", 4, {real(H), n, imag(H), n, n, n, n, 1}}};
  e = sort (eig (S));
  calls(end + 1) = {{"f02bbf", 5, {S, n, (e(n - 20) + e(n - 19)) / 2, e(n) + 1, n, 25, n, 1}}};
  calls(end + 1) = {{"f02bjf", 6, {A, n, G, n, n, 0, true, n, 1}}};
  ## Simultaneous iteration on the inverse of a matrix of order 300 with
  ## eigenvalues 1, 4, 9, ..., its operator factorizing the matrix through the
  ## module at every step.
  m = 300;
  [U, ~] = qr (randn (m));
  Pm = U * diag ((1:m) .^ 2) * U';
  Pm = (Pm + Pm') / 2;
  k = 4;
  dot = @(f, nn, z, w) deal (z' * w, f);
  image = @(f, nn, z) deal (f, nested_solve (Pm, z));
  monit = @(varargin) 0;
  lwork = 3 * k + max (k^2, 2 * m);
  calls(end + 1) = {{"f02fjf", 5, {2, dot, image, monit, 0, zeros(m, k), m, 1, 1, 1e-8, 200, m, k, lwork, 1}}};
endfunction

## P \ z by an LU factorization and solve of the module, called from inside
## f02fjf's operator.
function w = nested_solve (P, z)
  n = rows (P);
  [F, ipiv, info] = orvenf ("f07adf", P, n, n, n);
  assert (info, 0);
  [w, info] = orvenf ("f07aef", F, n, ipiv, z, n, "N", n, columns (z));
  assert (info, 0);
endfunction

## ---------------------------------------------------------------- the count

function check_count ()
  saved = {getenv("ORVEN_NUM_THREADS"), getenv("OMP_NUM_THREADS")};
  unwind_protect
    ## The default: the processors this process may run on (nproc reads
    ## OMP_NUM_THREADS too, so it runs without it).
    unsetenv ("ORVEN_NUM_THREADS");
    unsetenv ("OMP_NUM_THREADS");
    [status, text] = system ("env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc");
    assert (status == 0);
    processors = str2double (text);
    assert (orvenf_threads (), processors);
    ## OMP_NUM_THREADS, its first value, then ORVEN_NUM_THREADS over it.
    setenv ("OMP_NUM_THREADS", "5,2");
    assert (orvenf_threads (), 5);
    setenv ("ORVEN_NUM_THREADS", "7");
    assert (orvenf_threads (), 7);
    ## Set and read back; the previous count is returned; 0 is the default.
    assert (orvenf_threads (4), 7);
    assert (getenv ("ORVEN_NUM_THREADS"), "4");
    assert (orvenf_threads (), 4);
    assert (orvenf_threads (uint8 (3)), 4);
    assert (orvenf_threads (0), 3);
    assert (isempty (getenv ("ORVEN_NUM_THREADS")));
    assert (orvenf_threads (), 5);
    unsetenv ("OMP_NUM_THREADS");
    assert (orvenf_threads (), processors);
    ## An unreadable variable counts as unset.
    setenv ("ORVEN_NUM_THREADS", "many");
    assert (orvenf_threads (), processors);
    ## One call with no result prints the count as ans.
    orvenf_threads (2);
    shown = evalc ("orvenf_threads ()");
    assert (! isempty (regexp (shown, 'ans = 2', "once")), "orvenf_threads () shows [%s]", shown);
    ## A routine works after each change.
    [ev, ifail] = orvenf ("f02aaf", [2 1; 1 2], 2, 2, 0);
    assert (ev, [1; 3], 4 * eps);
    assert (ifail, 0);
  unwind_protect_cleanup
    restore_variable ("ORVEN_NUM_THREADS", saved{1});
    restore_variable ("OMP_NUM_THREADS", saved{2});
  end_unwind_protect
  printf ("orvenf_threads: %d by default here (nproc %d)\n", processors, processors);
endfunction

## ---------------------------------------------------------------- errors

function check_errors ()
  before = getenv ("ORVEN_NUM_THREADS");
  bad = {{{-1}, "the thread count must be 0 (the default) or positive, not -1"};
         {{-Inf}, "the thread count must be finite, not -Inf"};
         {{Inf}, "the thread count must be finite, not Inf"};
         {{NaN}, "the thread count must be a number, not NaN"};
         {{2.5}, "the thread count must be an integer, not 2.5"};
         {{1 + 1e-15}, "the thread count must be an integer, not 1.0000000000000011"};
         {{2^31}, "the thread count 2147483648 is too large"};
         {{[2 3]}, "the thread count must be a single number, not a 1x2 array"};
         {{[]}, "the thread count must be a single number, not a 0x0 array"};
         {{ones(2, 2, 2)}, "the thread count must be a single number, not a 2x2x2 array"};
         {{"3"}, "the thread count must be a real number, not a string"};
         {{2i}, "the thread count must be a real number, not a complex number"};
         {{sparse(2)}, "the thread count must be a real number, not a sparse matrix"};
         {{{2}}, "the thread count must be a real number, not a cell"};
         {{struct()}, "the thread count must be a real number, not a struct"};
         {{1, 2}, "too many arguments: at most one, the thread count"};
         {{1, "x", 3}, "too many arguments: at most one, the thread count"}};
  for k = 1:numel (bad)
    [args, text] = bad{k}{:};
    msg = "";
    try
      orvenf_threads (args{:});
    catch err
      msg = err.message;
    end_try_catch
    assert (strcmp (msg, ["orvenf_threads: " text]), "case %d: expected [orvenf_threads: %s], got [%s]", ...
            k, text, msg);
    assert (strcmp (getenv ("ORVEN_NUM_THREADS"), before), "case %d changed the count", k);
  endfor
  ## Too many results.
  msg = "";
  try
    [a, b] = orvenf_threads ();
  catch err
    msg = err.message;
  end_try_catch
  assert (! isempty (strfind (msg, "orvenf_threads: ")), "two results: [%s]", msg);
  ## The private module is not a function of the prompt, and the dispatcher
  ## still knows the routines alone.
  assert (exist ("orvenf_threads") == 2);
  assert (exist ("orvenf_threads_mex") == 0);
  for name = {"orvenf_threads", "orvenf_threads_mex", "threads", "ORVEN_NUM_THREADS"}
    expect_error (@() orvenf (name{1}), "Routine not found.");
  endfor
endfunction

function restore_variable (name, value)
  if (isempty (value))
    unsetenv (name);
  else
    setenv (name, value);
  endif
endfunction

function confirm_rmdir (folder)
  confirm = confirm_recursive_rmdir (false);
  rmdir (folder, "s");
  confirm_recursive_rmdir (confirm);
endfunction
