% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Calls that once brought the session down, and what must hold of every
## failing call: user functions that return fewer results than the routine
## asks for, leading dimensions at the ends of the 4-byte range, sparse
## arguments, the library's lines in their place among Octave's own output,
## and a session that stays the same size over thousands of noisy failures.
function test_robustness ()
  crashes_in_a_child_session ();
  messages ();
  line_output ();
  noisy_failures_keep_memory_flat ();
endfunction

## The calls run in a session of their own, so that a crash (or a heap
## damaged so that the next allocation aborts or hangs) fails this test
## instead of ending the run.  After them the session allocates a while
## and must say so.
function crashes_in_a_child_session ()
  fjf = "2, %s, %s, @(varargin) [], 0, zeros (10, 4), 10, 1, 1, 1e-8, 200, 10, 4, 32, 1";
  dot = "@(f, n, z, w) deal (z.' * w, f)";
  image = "@(f, n, z) deal (f, A * z)";
  xef = "C, zeros (30, 1), true, true, %s, 5, [1; 2; 3; 4; 5], 1, %s, %s, zeros (30, 1), 5, 3, 1";
  wef = "C, %s, 5, %s, %s, zeros (30, 1), true, true, [1; 2; 3; 4; 5], 1, 5, 3, 1";
  svd_report = "sprintf ('IFAIL %d, Q %dx%d, SV %d', r{6}, rows (r{2}), columns (r{2}), norm (r{3} - svd (C)) < 1e-12)";
  ## Label, routine, results, arguments, what to print of the results, and
  ## the line expected (a regular expression).
  cases = {
    "dot returns one", "f02fjf", 5, sprintf(fjf, "@(f, n, z, w) z.' * w", image), "", ...
      "error: Result 2 of the user function dot is missing: it returned 1 of 2$";
    "dot returns none", "f02fjf", 5, sprintf(fjf, "@(f, n, z, w) none{:}", image), "", ...
      "error: Result 1 of the user function dot is missing: it returned 0 of 2$";
    "image returns one", "f02fjf", 5, sprintf(fjf, dot, "@(f, n, z) f"), "", ...
      "error: Result 2 of the user function image is missing: it returned 1 of 2$";
    "image returns none", "f02fjf", 5, sprintf(fjf, dot, "@(f, n, z) none{:}"), "", ...
      "error: Result 1 of the user function image is missing: it returned 0 of 2$";
    "both return two", "f02fjf", 5, sprintf(fjf, dot, image), "sprintf('IFAIL %d, %g %g', r{5}, r{3}(1:2))", ...
      "IFAIL 0, 10 9$";
    "ldq -2^31", "f02xef", 6, sprintf(xef, "5", "-2^31", "3"), svd_report, "IFAIL 0, Q 0x0, SV 1$";
    "ldq -1", "f02xef", 6, sprintf(xef, "5", "-1", "3"), svd_report, "IFAIL 0, Q 0x0, SV 1$";
    "ldph -2^31", "f02xef", 6, sprintf(xef, "5", "5", "-2^31"), "sprintf('IFAIL %d', r{6})", "IFAIL -1$";
    "ldq 2^31-1", "f02xef", 6, sprintf(xef, "5", "2^31-1", "3"), "", "error: .";
    "lda -2^31", "f02xef", 6, sprintf(xef, "-2^31", "5", "3"), "", ...
      "error: RHS argument \\(a\\) has incorrect dimension$";
    "real ldq -2^31", "f02wef", 6, sprintf(wef, "5", "-2^31", "3"), svd_report, "IFAIL 0, Q 0x0, SV 1$";
    "real ldpt -2^31", "f02wef", 6, sprintf(wef, "5", "5", "-2^31"), "sprintf('IFAIL %d', r{6})", "IFAIL -1$";
    "real ldq 2^31-1", "f02wef", 6, sprintf(wef, "5", "2^31-1", "3"), "", "error: .";
  };
  script = [tempname() ".m"];
  fid = fopen (script, "w");
  fprintf (fid, "A = diag (1:10);  C = [1 2 3; 4 5 6; 7 8 10; 1 0 1; 2 1 0];  none = {};\n");
  for c = 1:rows (cases)
    [label, name, nout, args, report] = cases{c, 1:5};
    if (isempty (report))
      report = "'no error'";
    endif
    fprintf (fid, "r = cell (1, %d);\ntry\n  [r{:}] = orvenf ('%s', %s);\n  printf ('%s: %%s\\n', %s);\n", ...
             nout, name, args, label, report);
    fprintf (fid, "catch err\n  printf ('%s: error: %%s\\n', strtrim (regexprep (err.message, '^orvenf: ', '')));\nend\n", ...
             label);
  endfor
  fprintf (fid, "x = rand (300);  x = x * x';  y = cell (1, 2000);\n");
  fprintf (fid, "for i = 1:2000, y{i} = rand (i, 3); end\nprintf ('the session lives on\\n');\n");
  fclose (fid);
  unwind_protect
    [status, out] = system (sprintf ("%s\"%s\" --no-gui --norc --no-history --quiet --path \"%s\" \"%s\" 2>&1", ...
                                     timeout_prefix (), octave_cli (), fileparts (which ("orvenf")), script));
  unwind_protect_cleanup
    unlink (script);
  end_unwind_protect
  lines = strsplit (out, "\n");
  for c = 1:rows (cases)
    [label, want] = cases{c, [1 6]};
    got = lines(strncmp (lines, [label ":"], numel (label) + 1));
    assert (numel (got) == 1 && ! isempty (regexp (got{1}, ["^" regexptranslate("escape", label) ": " want], "once")), ...
            "%s: expected [%s], the session wrote:\n%s", label, want, out);
  endfor
  assert (status == 0 && any (strcmp (lines, "the session lives on")), ...
          "the session ended with status %d:\n%s", status, out);
endfunction

function cli = octave_cli ()
  cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  if (! exist (cli, "file"))
    cli = "octave-cli";
  endif
endfunction

## A hung session is killed after five minutes (a damaged heap can leave it
## waiting for the allocator's lock, deaf to anything gentler).
function p = timeout_prefix ()
  [status, ~] = system ("command -v timeout >/dev/null 2>&1");
  p = "";
  if (status == 0)
    p = "timeout -s KILL 300 ";
  endif
endfunction

## Messages of ours that the fixed texts leave room for: a sparse argument
## is told it is sparse; a result refused by its check is followed by a
## line naming the user function that returned it.
function messages ()
  expect = {{"f07adf", 3, {sparse(eye(3)), 3, 3, 3}, "RHS argument (a) must be a full REAL array, not sparse"};
            {"f07adf", 3, {eye(3), sparse(3), 3, 3}, "RHS argument (lda) must be a full INTEGER array, not sparse"};
            {"f04adf", 3, {sparse(eye(2)), 2, [1; 1], 2, 2, 1, 2, 1}, ...
             "RHS argument (a) must be a full COMPLEX array, not sparse"};
            {"f07adf", 3, {{1}, 1, 1, 1}, "RHS argument (a) must be REAL"}};
  for c = 1:numel (expect)
    [name, nout, args, text] = expect{c}{:};
    out = check_error (@() orvenf (name, args{:}), nout, text);
    assert (strncmp (out, ["??? Error using ==> " name ".m"], 25), "%s: output [%s]", name, out);
  endfor

  A = diag (1:10);
  out = check_error (@() orvenf ("f02fjf", 2, @(f, n, z, w) deal (z' * w, f), @(f, n, z) deal (f, [z z]), ...
                                 @(varargin) [], 0, zeros (10, 4), 10, 1, 1, 1e-8, 200, 10, 4, 32, 1), ...
                     5, "LHS argument (2) has incorrect dimension");
  lines = shown_lines (out);
  assert (lines(end), {"Returned by the user function image, called as [flag, w] = image(flag, n, z)"});
  out = check_error (@() orvenf ("f02fjf", 2, "simiter_dot", @(f, n, z) deal (0.5, A * z), ...
                                 @(varargin) [], 0, zeros (10, 4), 10, 1, 1, 1e-8, 200, 10, 4, 32, 1), ...
                     5, "LHS argument (1) must be INTEGER");
  lines = shown_lines (out);
  assert (lines(end), {"Returned by the user function image, called as [flag, w] = image(flag, n, z)"});
endfunction

## The library's lines come out as written, a quote or a percent sign
## among them, in their place between the lines Octave writes itself.
function line_output ()
  q = [2 1; 1 3; 0 1];
  for t = {"%", "'", "\\"}
    out = evalc ("disp ('before'); [b, f] = orvenf ('f01qdf', q, 3, [1; 1], ones (3, 1), 3, t{1}, 'I', 3, 2, 1, -1); disp ('after');");
    want = {"before", " ", " *****  Parameter  TRANS  is invalid in routine  F01QDF  *****", ...
            "        Value supplied is", ["        " t{1}], ...
            "    The input parameters contained  1 error(s)", ...
            " ** ABNORMAL EXIT from ORVEN Library routine F01QDF: IFAIL =    -1", ...
            " ** ORVEN soft failure - control returned", "after", ""};
    assert (strsplit (out, "\n"), want);
  endfor
endfunction

## Failing calls that write their lines (IFAIL -1): ten thousand of them,
## after a warm-up, and ten thousand more.  The session may settle in the
## first ten thousand (the captured output of each batch is held while the
## next one runs) but must not grow with the number of calls: a few bytes
## kept per line would show as hundreds of kilobytes in the second ten
## thousand.
function noisy_failures_keep_memory_flat ()
  noisy (5000);
  r0 = rss_kb ();
  noisy (10000);
  r1 = rss_kb ();
  noisy (10000);
  r2 = rss_kb ();
  assert (r2 - r1 < 200 && r2 - r0 < 2000, ...
          "20000 noisy failures grew the session by %d kB, then by %d kB", r1 - r0, r2 - r1);
endfunction

## count calls (half of them a singular system, half an invalid option),
## their lines captured a thousand calls at a time.
function noisy (count)
  a = [1 2; 2 4];
  q = [2 1; 1 3; 0 1];
  for batch = 1:count / 1000
    out = evalc (["for k = 1:500, [c, d, f] = orvenf ('f04arf', a, 2, [1; 2], 2, -1); " ...
                  "[b, f] = orvenf ('f01qdf', q, 3, [1; 1], ones (3, 1), 3, '%', 'I', 3, 2, 1, -1); end"]);
    assert (numel (strfind (out, "soft failure")) == 1000);
  endfor
endfunction

function r = rss_kb ()
  t = regexp (fileread ("/proc/self/status"), 'VmRSS:\s*(\d+)', "tokens");
  r = str2double (t{1}{1});
endfunction
