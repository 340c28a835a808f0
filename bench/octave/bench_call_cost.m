% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## bench_call_cost (n, batches)
## bench_call_cost ("large")
## What a small call costs and where its time goes: each routine of order n
## (10 by default) called in a loop as a script would call it, against the
## built-in that does the same work, in processor time (the median of
## `batches` batches of calls, ours and the built-in interleaved).
##
## With a module built with -DORVENF_CALL_STAGES=ON the time of a call is
## broken into its steps: entry (the host set up), dispatch (the name looked
## up), checks (counts, shapes, early integers, dimensions, sizes), allocation
## (workspace, and the results made early), conversions (arguments into
## workspace, the late checks), results (made late), the library routine,
## copy-out (results filled and handed over) and exit; "Octave" is the rest
## of the call, outside the module (the interpreter's call of a MEX function,
## its arguments and results converted to and from its own values).  The
## ratio is of processor time; the steps are of elapsed time (a processor
## clock costs more to read than some steps take), each the least over the
## batches (the machine's other work only ever adds to them), and "Octave"
## is the processor time of the whole call less the steps.
##
## "large": the calls whose cost is moving their arrays, f04axf and f04faf
## at the orders of bench_sparse, against the same built-ins, in processor
## time.
function bench_call_cost (n, batches)
  if (nargin < 1)
    n = 10;
  endif
  if (ischar (n))
    large_calls ();
    return;
  endif
  if (nargin < 2)
    batches = 15;
  endif
  rand ("seed", 1); randn ("seed", 1);
  a = randn (n);  s = a + a';
  p = a * a' + n * eye (n);  p = (p + p') / 2;
  b = randn (n, 1);  g = randn (n);
  ac = randn (n) + 1i * randn (n);  bc = randn (n, 1) + 1i * randn (n, 1);
  e = sort (eig (s));  m = min (10, n);
  alb = e(n - m + 1) - (e(n - m + 1) - e(max (n - m, 1))) / 2 - (m == n);  ub = e(n) + 1;
  [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
  lw = 2 * n;  rw = zeros (5 * n, 1);  cw = zeros (n^2 + 2 * n, 1);
  vars = struct ("a", a, "s", s, "p", p, "b", b, "g", g, "ac", ac, "bc", bc, "alb", alb, "ub", ub, ...
                 "f", f, "ipiv", ipiv, "lw", lw, "rw", rw, "cw", cw, "n", n, "m", m);
  ## label, our call, the built-in
  cases = {
    "f07adf",        "[f, ipiv, info] = orvenf ('f07adf', a, n, n, n);",          "[l, u, q] = lu (a, 'vector');"
    "f07aef",        "[x, info] = orvenf ('f07aef', f, n, ipiv, b, n, 'N', n, 1);", "x = a \\ b;"
    "f04arf",        "[f, c, ifail] = orvenf ('f04arf', a, n, b, n, 1);",          "x = a \\ b;"
    "f04atf",        "[c, ifail] = orvenf ('f04atf', a, n, b, n, n, 1);",          "x = a \\ b;"
    "f04asf",        "[f, c, ifail] = orvenf ('f04asf', p, n, b, n, 1);",          "x = p \\ b;"
    "f04adf",        "[f, c, ifail] = orvenf ('f04adf', ac, n, bc, n, n, 1, n, 1);", "x = ac \\ bc;"
    "f02aaf",        "[e, ifail] = orvenf ('f02aaf', s, n, n, 1);",                "e = eig (s);"
    "f02bbf",        "[nev, e, v, its, ifail] = orvenf ('f02bbf', s, n, alb, ub, n, m, n, 1);", "[v, d] = eig (s);"
    "f02bjf",        "[ar, ai, be, v, its, ifail] = orvenf ('f02bjf', a, n, g, n, n, 0, false, n, 1);", "e = eig (a, g);"
    "f01qcf",        "[f, zeta, ifail] = orvenf ('f01qcf', a, n, n, n, 1);",       "r = qr (a);"
    "f02wef",        "[u, q, sv, pt, bb, ifail] = orvenf ('f02wef', a, n, 1, 1, n, zeros (lw, 1), false, false, 0, 0, n, n, 1);", "sv = svd (a);"
    "f02xef",        "[u, q, sv, ph, bb, ifail] = orvenf ('f02xef', ac, rw, false, false, n, 1, 0, 0, 1, n, cw, n, n, 1);", "sv = svd (ac);"
  };
  staged = stage_times ();
  names = {"entry", "dispatch", "checks", "alloc", "convert", "results", "routine", "copy-out", "exit"};
  printf ("order %d, microseconds of processor time per call (median of %d batches)\n", n, batches);
  if (staged)
    printf ("%-8s %7s %7s %6s |", "routine", "orvenf", "builtin", "ratio");
    printf (" %8s", names{:}, "Octave");
    printf ("\n");
  else
    printf ("%-8s %7s %7s %6s   (build with -DORVENF_CALL_STAGES=ON for the steps)\n", ...
            "routine", "orvenf", "builtin", "ratio");
  endif
  for c = 1:rows (cases)
    [ours, builtin, steps] = time_case (cases{c, 2}, cases{c, 3}, vars, batches, staged);
    printf ("%-8s %7.1f %7.1f %6.2f", cases{c, 1}, 1e6 * ours, 1e6 * builtin, ours / builtin);
    if (staged)
      printf (" |");
      printf (" %8.2f", 1e6 * steps, 1e6 * (ours - sum (steps)));
    endif
    printf ("\n");
  endfor
endfunction

## Per call: the processor time of ours and of the built-in, and the steps
## of ours (inside the module).
function [ours, builtin, steps] = time_case (call__, other__, vars__, batches__, staged__)
  ## The calls run in this function's scope, with the data as variables:
  ## its own names end in two underscores.
  names__ = fieldnames (vars__);
  for i__ = 1:numel (names__)
    eval (sprintf ("%s = vars__.%s;", names__{i__}, names__{i__}));
  endfor
  per__ = 200;
  loop_ours__ = sprintf ("for it__ = 1:%d, %s end", per__, call__);
  loop_builtin__ = sprintf ("for it__ = 1:%d, %s end", per__, other__);
  eval (loop_ours__); eval (loop_builtin__);      # warm up
  stage_times ();
  t__ = zeros (batches__, 2);
  steps__ = zeros (batches__, 9);
  for r__ = 1:batches__
    t0__ = cputime (); eval (loop_ours__); t__(r__, 1) = cputime () - t0__;
    if (staged__)
      st__ = orvenf ("(stages)");
      steps__(r__, :) = st__(2:end) / st__(1);
    endif
    t0__ = cputime (); eval (loop_builtin__); t__(r__, 2) = cputime () - t0__;
  endfor
  t__ = median (t__, 1) / per__;
  ours = t__(1);  builtin = t__(2);
  steps = min (steps__, [], 1);
endfunction

## Whether the module times its steps (and clears its totals).
function ok = stage_times ()
  try
    st = orvenf ("(stages)");
    ok = isnumeric (st) && numel (st) == 10;
  catch
    ok = false;
  end_try_catch
endfunction

## f04faf and f04axf at large orders: ours against the built-in, the median
## processor time of a few calls each.
function large_calls ()
  printf ("%-44s %9s %9s %6s\n", "case", "orvenf s", "builtin s", "ratio");
  for n = [1e3 1e5 1e6]
    e = -rand (n, 1);  e(1) = 0;
    d = 2.5 + rand (n, 1);
    S = spdiags ([[e(2:end); 0], d, e], -1:1, n, n);
    b = randn (n, 1);
    reps = max (5, min (201, round (2e7 / n)));
    [ours, builtin] = cpu_pair (@() f04faf_call (d, e, b, n), @() S \ b, reps);
    printf ("%-44s %9.2e %9.2e %6.2f\n", sprintf ("f04faf vs S\\b (tridiagonal) n=%d", n), ours, builtin, ...
            ours / builtin);
  endfor
  for m = [100 316]
    S = gallery ("poisson", m);
    n = rows (S);
    b = randn (n, 1);
    [L, U, P, Q] = lu (S);
    [a, icn, ikeep, idisp, licn] = orvenf_sparse_lu (S);
    [ours, builtin] = cpu_pair (@() f04axf_call (a, icn, ikeep, b, idisp, licn, n), ...
                                @() Q * (U \ (L \ (P * b))), 11);
    printf ("%-44s %9.2e %9.2e %6.2f\n", sprintf ("f04axf vs Q*(U\\(L\\(P*b))) n=%d", n), ours, builtin, ...
            ours / builtin);
  endfor
endfunction

function f04faf_call (d, e, b, n)
  [D, E, B, ifail] = orvenf ("f04faf", d, e, b, 0, n, 1);
endfunction

function f04axf_call (a, icn, ikeep, b, idisp, licn, n)
  [x, resid] = orvenf ("f04axf", a, icn, ikeep, b, idisp, 1, licn, n);
endfunction

## Median processor time of f and g, called in turn, each in batches long
## enough for the processor clock.
function [tf, tg] = cpu_pair (f, g, reps)
  f (); g ();
  per = 1;
  t0 = cputime ();
  while (cputime () - t0 < 0.02)
    f ();
    per++;
  endwhile
  t = zeros (reps, 2);
  for r = 1:reps
    t0 = cputime (); for i = 1:per, f (); endfor, t(r, 1) = cputime () - t0;
    t0 = cputime (); for i = 1:per, g (); endfor, t(r, 2) = cputime () - t0;
  endfor
  t = median (t, 1) / per;
  tf = t(1);  tg = t(2);
endfunction
