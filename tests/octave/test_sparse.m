% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The tridiagonal (f04faf), variable-bandwidth (f01mcf, f04mcf) and sparse
## (f04axf) solvers, compared with Octave's mldivide and chol; the packed
## factorization of f04axf comes from orvenf_sparse_lu.
function test_sparse ()
  randn ("state", 16);  rand ("state", 16);
  check_tridiagonal ();
  check_envelope ();
  check_sparse_lu ();
endfunction

## ---------------------------------------------------------------- f04faf

function check_tridiagonal ()
  ## Odd and even orders meet at different middle rows; each solves the
  ## system as Octave does, and JOB = 1 reuses the factorization.
  for n = [1 2 3 4 10 99 100 1e5]
    [d, e, S] = spd_tridiagonal (n);
    b = randn (n, 1);
    d0 = d;  e0 = e;  b0 = b;
    [D, E, B, ifail] = orvenf ("f04faf", d, e, b, 0, n, 1);
    assert (isequal (d, d0) && isequal (e, e0) && isequal (b, b0), "f04faf changed the caller's vectors");
    assert (ifail, 0);
    x = S \ b;
    assert (norm (B - x, Inf) <= 1e-13 * norm (x, Inf), sprintf ("n = %d: solution differs from S\\b", n));
    c = randn (n, 1);
    [D2, E2, C, ifail] = orvenf ("f04faf", D, E, c, 1, n, 1);
    assert (ifail, 0);
    assert (isequal (D2, D) && isequal (E2, E), "JOB = 1 changed the factorization");
    [~, ~, C0, ~] = orvenf ("f04faf", d, e, c, 0, n, 1);
    assert (isequal (C, C0), sprintf ("n = %d: JOB = 1 differs from a new factorization", n));
    assert (norm (C - S \ c, Inf) <= 1e-13 * norm (C, Inf));
  endfor

  ## Each vector comes back in the shape it was given; longer vectors keep
  ## their tail; E(1) is never read.
  [d, e, S] = spd_tridiagonal (6);
  b = randn (6, 1);
  [D, E, B, ifail] = orvenf ("f04faf", d', [NaN; e(2:end)], [b; 7], 0, 6, 1);
  assert (ifail, 0);
  assert (size (D), [1 6]);  assert (size (E), [6 1]);  assert (size (B), [7 1]);
  assert (B(7), 7);  assert (isnan (E(1)));
  assert (norm (B(1:6) - S \ b, Inf) <= 1e-14 * norm (B, Inf));

  ## Codes: 1 for JOB or N, 2 for a pivot that is not positive (quietly with
  ## IFAIL = 1, with the library's lines with -1, a hard failure with 0).
  f = @(d, e, b, job, n, ifail) orvenf ("f04faf", d, e, b, job, n, ifail);
  for bad = {{2, 6}, {-1, 6}, {0, 0}, {1, -3}}
    [~, ~, B, ifail] = f (d, e, b, bad{1}{:}, 1);
    assert (ifail, 1);  assert (B, b);
  endfor
  for k = [1 3 6]                    # the top, the middle and the bottom
    dk = d;  dk(k) = -dk(k);
    [~, ~, ~, ifail] = f (dk, e, b, 0, 6, 1);
    assert (ifail, 2);
  endfor
  [~, ~, ~, ifail] = f (0, 0, 1, 0, 1, 1);
  assert (ifail, 2);
  [~, ~, ~, ifail] = f (NaN, 0, 1, 0, 1, 1);
  assert (ifail, 2);
  [out, msg, res] = check_call (@() f (-1, 0, 1, 0, 1, -1), 4);
  assert (isempty (msg) && res{4} == 2);
  assert (! isempty (strfind (out, " ** ABNORMAL EXIT from ORVEN Library routine F04FAF: IFAIL =     2")));
  assert (! isempty (strfind (out, " ** ORVEN soft failure - control returned")));
  check_hard (@() f (-1, 0, 1, 0, 1, 0), 4, "F04FAF", "IFAIL", 2);
  check_hard (@() f (d, e, b, 3, 6, 0), 4, "F04FAF", "IFAIL", 1);

  ## Vectors shorter than N are refused before the routine runs.
  check_error (@() f (d, e, b, 0, 7, 1), 4, "RHS argument (d) has incorrect dimension");
  check_error (@() f (d, e(1:5), b, 0, 6, 1), 4, "RHS argument (e) has incorrect dimension");
  check_error (@() f (d, e, b(1:5), 0, 6, 1), 4, "RHS argument (b) has incorrect dimension");
  check_error (@() f (d, e, ones (3, 2), 0, 6, 1), 4, "RHS argument (b) has incorrect dimension");
  check_error (@() f (d, e, b, 0.5, 6, 1), 4, "RHS argument (job) must be INTEGER");
  check_error (@() orvenf ("f04faf", d, e, b, 0, 6), 4, "f04faf requires 6 RHS arguments");
  check_error (@() f (d, e, b, 0, 6, 1), 3, "f04faf requires 4 LHS arguments");
endfunction

## Diagonally dominant (hence positive definite) tridiagonal matrix: its
## diagonal, its off-diagonal with E(1) unused, and the sparse matrix.
function [d, e, S] = spd_tridiagonal (n)
  e = randn (n, 1);  e(1) = 0;
  d = abs (e) + abs ([e(2:end); 0]) + 0.5 + rand (n, 1);
  S = spdiags ([[e(2:end); 0], d, e], -1:1, n, n);
endfunction

## ---------------------------------------------------------------- f01mcf, f04mcf

function check_envelope ()
  ## Constant band, arrow (full last rows), full triangle, diagonal and a
  ## random skyline.  The factors agree with Octave's Cholesky factor, and
  ## each of the six systems of f04mcf is solved for three right-hand sides.
  n = 60;
  shapes = {@(i) min (i, 6), @(i) merge (i > n - 3, i, 1), @(i) i, @(i) 1, ...
            @(i) 1 + mod (i * 7919, 13) * (i > 13)};
  for s = 1:numel (shapes)
    S = envelope_matrix (n, arrayfun (shapes{s}, 1:n));
    [a, nrow] = envelope_of (S);
    lal = numel (a);
    [al, d, ifail] = orvenf ("f01mcf", a, nrow, n, lal, 1);
    assert (ifail, 0);
    R = chol (full (S));
    Lo = R' ./ diag (R)';  Do = diag (R) .^ 2;
    L = unpack (al, nrow);
    assert (norm (L - Lo, 1) <= 1e3 * eps * norm (Lo, 1), sprintf ("shape %d: L differs from chol", s));
    assert (norm (d - Do, Inf) <= 1e3 * eps * norm (Do, Inf), sprintf ("shape %d: D differs from chol", s));
    assert (all (al(cumsum (nrow)) == 1));
    if (s == 4)
      assert (isequal (d, full (diag (S))));
    endif

    b = randn (n + 2, 3);
    M = {Lo * diag(Do) * Lo', Lo * diag(Do), diag(Do) * Lo', Lo * Lo', Lo, Lo'};
    for iselct = 1:6
      [x, ifail] = orvenf ("f04mcf", al, d, nrow, b, n + 2, n + 1, iselct, n, lal, 3, 1);
      assert (ifail, 0);
      assert (size (x), [n + 1, 3]);
      assert (all (x(n + 1, :) == 0));
      want = M{iselct} \ b(1:n, :);
      assert (norm (x(1:n, :) - want, 1) <= 1e-10 * norm (want, 1), ...
              sprintf ("shape %d, iselct %d: solution differs", s, iselct));
      ## One column alone gives the column solved among others.
      [x1, ifail] = orvenf ("f04mcf", al, d, nrow, b(1:n, 2), n, n, iselct, n, lal, 1, 1);
      assert (isequal (x1, x(1:n, 2)));
    endfor
  endfor

  ## The codes of f01mcf: 1 for the arguments, 2 for a zero pivot, 3 for a
  ## negative one (soft mode: the factorization is complete), 2 when hard.
  S = envelope_matrix (8, [1 2 2 3 1 2 4 8]);
  [a, nrow] = envelope_of (S);
  lal = numel (a);
  fact = @(a, nrow, n, lal, ifail) orvenf ("f01mcf", a, nrow, n, lal, ifail);
  for bad = {{a, [nrow(1:3); 5; nrow(5:8)], 8, lal}, {a, [0; nrow(2:8)], 8, lal}, ...
             {a(1:lal - 1), nrow, 8, lal - 1}}
    [al, d, ifail] = fact (bad{1}{:}, 1);
    assert (ifail, 1);
  endfor
  a0 = a;  a0(1) = 0;
  [~, ~, ifail] = fact (a0, nrow, 8, lal, 1);
  assert (ifail, 2);
  an = a;  an(sum (nrow(1:5))) = -5;       # the diagonal of row 5
  [al, d, ifail] = fact (an, nrow, 8, lal, 1);
  assert (ifail, 3);
  assert (d(5) < 0 && all (d(6:8) != 0));
  check_hard (@() fact (an, nrow, 8, lal, 0), 3, "F01MCF", "IFAIL", 2);
  check_error (@() fact (a, nrow, 8, lal + 1, 1), 3, "RHS argument (a) has incorrect dimension");
  check_error (@() fact (a, nrow(1:7), 8, lal, 1), 3, "RHS argument (nrow) has incorrect dimension");
  check_error (@() fact (a, nrow + 0.5, 8, lal, 1), 3, "RHS argument (nrow) must be INTEGER");

  ## The codes of f04mcf, the first failing group giving the code.
  [al, d, ~] = fact (a, nrow, 8, lal, 1);
  b = ones (8, 2);
  solve = @(al, d, nrow, b, nrb, nrx, iselct, n, lal, ir) ...
          orvenf ("f04mcf", al, d, nrow, b, nrb, nrx, iselct, n, lal, ir, 1);
  [~, ifail] = solve (al, d, [nrow(1:7); 9], b, 8, 8, 1, 8, lal, 2);
  assert (ifail, 1);
  [~, ifail] = solve (al, d, nrow, b, 8, 7, 1, 8, lal, 2);
  assert (ifail, 2);
  [~, ifail] = solve (al, d, nrow, b, 8, 8, 7, 8, lal, 2);
  assert (ifail, 3);
  d0 = d;  d0(3) = 0;
  [~, ifail] = solve (al, d0, nrow, b, 8, 8, 2, 8, lal, 2);
  assert (ifail, 4);
  [~, ifail] = solve (al, d0, nrow, b, 8, 8, 4, 8, lal, 2);
  assert (ifail, 0);
  al5 = al;  al5(sum (nrow(1:4))) = 1 + eps;
  [~, ifail] = solve (al5, d, nrow, b, 8, 8, 6, 8, lal, 2);
  assert (ifail, 5);
  check_error (@() solve (al, d, nrow, b, 8, 8, 1, 8, lal, 3), 2, "RHS argument (b) has incorrect dimension");
  check_error (@() solve (al, d(1:7), nrow, b, 8, 8, 1, 8, lal, 2), 2, "RHS argument (d) has incorrect dimension");
endfunction

## A diagonally dominant symmetric matrix whose row i starts at column
## i - w(i) + 1.
function S = envelope_matrix (n, w)
  S = sparse (n, n);
  for i = 1:n
    S(i, i - w(i) + 1:i - 1) = randn (1, w(i) - 1) .* (rand (1, w(i) - 1) > 0.2);
    S(i, i - w(i) + 1) = 1;                 # the row's first element is nonzero
  endfor
  S(1, 1) = 0;
  S = S + S' - diag (diag (S));
  S = S + diag (sum (abs (S), 2) + 1);
endfunction

## The lower envelope of S by rows, and its row lengths.
function [a, nrow] = envelope_of (S)
  n = rows (S);
  nrow = zeros (n, 1);  a = [];
  for i = 1:n
    f = find (S(i, 1:i), 1);
    nrow(i) = i - f + 1;
    a = [a; full(S(i, f:i))'];
  endfor
endfunction

## The unit lower triangular L of the envelope layout.
function L = unpack (al, nrow)
  n = numel (nrow);
  L = zeros (n);
  p = 0;
  for i = 1:n
    L(i, i - nrow(i) + 1:i) = al(p + 1:p + nrow(i));
    p += nrow(i);
  endfor
endfunction

## ---------------------------------------------------------------- f04axf

function check_sparse_lu ()
  n = 300;
  blk = sprandn (n, n, 0.01) + 4 * speye (n);
  blk(1:100, 101:end) = 0;  blk(101:200, 201:end) = 0;   # three diagonal blocks,
  cyc = [2:100, 1, 102:200, 101, 202:300, 201];          # each strongly connected
  blk = blk + sparse (1:n, cyc, 0.5, n, n);
  pr = randperm (n);  pc = randperm (n);
  mats = {sprandn(n, n, 0.02) + 5 * speye(n), gallery("poisson", 20), blk(pr, pc), ...
          sprandn(1, 1, 1) + 1};
  for k = 1:numel (mats)
    S = mats{k};
    m = rows (S);
    for form = {{}, {"blocks"}}
      [a, icn, ikeep, idisp, licn, nn] = orvenf_sparse_lu (S, form{1}{:});
      assert (nn, m);
      b = randn (m, 1);
      for mtype = [1 2 0]
        [x, resid] = orvenf ("f04axf", a, icn, ikeep, b, idisp, mtype, licn, m);
        if (mtype == 1) want = S \ b; else want = S' \ b; endif
        assert (resid, 0);
        assert (norm (x - want, Inf) <= 1e-10 * norm (want, Inf), ...
                sprintf ("matrix %d, %d blocks, mtype %d: solution differs", k, numel (form{1}), mtype));
      endfor
    endfor
  endfor
  ## With blocks, the block triangular matrix has three of them.
  [~, ~, ikeep] = orvenf_sparse_lu (blk(pr, pc), "blocks");
  assert (sum (ikeep(n + 1:2 * n) < 0), 2);

  ## A structurally singular matrix: the rows without a pivot get 0, and a
  ## right-hand side outside the range of S shows in RESID.
  S = sprandn (40, 40, 0.1) + 4 * speye (40);
  S(:, [7 19]) = 0;  S([3 30], :) = 0;
  assert (sprank (S), 38);
  [a, icn, ikeep, idisp, licn] = orvenf_sparse_lu (S);
  iq = ikeep(81:120);
  free = sort (abs (iq(iq < 0)))';
  assert (free, [7 19]);
  x0 = randn (40, 1);  x0(free) = 0;
  b = S * x0;
  [x, resid] = orvenf ("f04axf", a, icn, ikeep, b, idisp, 1, licn, 40);
  assert (resid <= 1e-12 && norm (x - x0, Inf) <= 1e-10);
  b(3) = 2.5;
  [x, resid] = orvenf ("f04axf", a, icn, ikeep, b, idisp, 1, licn, 40);
  assert (abs (resid - 2.5) <= 1e-12);
  assert (all (x(free) == 0));
  y0 = randn (40, 1);  y0([3 30]) = 0;
  c = S' * y0;
  [y, resid] = orvenf ("f04axf", a, icn, ikeep, c, idisp, 2, licn, 40);
  assert (resid <= 1e-12 && norm (S' * y - c, Inf) <= 1e-10);

  check_refusals ();
endfunction

## Every kind of corrupted factorization is refused with the argument and
## the element named, the session goes on, and a valid one passes.
function check_refusals ()
  n = 30;
  S = sprandn (n, n, 0.15) + 4 * speye (n);
  S(1:10, 11:end) = 0;                      # two blocks
  [a, icn, ikeep, idisp, licn] = orvenf_sparse_lu (S, "blocks");
  b = randn (n, 1);
  solve = @(a, icn, ikeep, idisp, licn) orvenf ("f04axf", a, icn, ikeep, b, idisp, 1, licn, n);
  [x0, r0] = solve (a, icn, ikeep, idisp, licn);
  assert (norm (x0 - S \ b, Inf) <= 1e-10 * norm (x0, Inf));
  lenr = 0;  ip = n;  iq = 2 * n;  lenrl = 3 * n;  lenoff = 4 * n;
  row = find (ikeep(1:n) == ikeep(lenrl + (1:n)) + 1 & ikeep(iq + (1:n)) > 0, 1);  # diagonal only
  cases = {                                  # argument, its new value, text of the line
    "icn",   setv(icn, idisp(1), 0),             sprintf("Element %d is 0", idisp(1));
    "icn",   setv(icn, idisp(2), n + 1),         sprintf("Element %d is 31", idisp(2));
    "icn",   setv(icn, 1, -2),                   "Element 1 is -2";
    "ikeep", setv(ikeep, ip + 4, 0),             "(IP(4)) is 0";
    "ikeep", setv(ikeep, ip + 5, -(n + 1)),      "(IP(5)) is -31";
    "ikeep", setv(ikeep, ip + 6, ikeep(ip + 7)), "appears twice";
    "ikeep", setv(ikeep, iq + 2, 0),             "(IQ(2)) is 0";
    "ikeep", setv(ikeep, iq + 3, 2^31 - 1),      "(IQ(3)) is 2147483647";
    "ikeep", setv(ikeep, lenr + 2, -1),          "(LENR(2)) is -1";
    "ikeep", setv(ikeep, lenrl + 2, ikeep(lenr + 2) + 1), "(LENRL(2))";
    "ikeep", setv(ikeep, lenoff + 12, -1),       "(LENOFF(12)) is -1";
    "ikeep", setv(ikeep, lenrl + row, ikeep(lenr + row)), sprintf("(LENR(%d))", row);
    "idisp", setv(idisp, 1, 0),                  "Element 1 is 0";
    "idisp", setv(idisp, 2, licn + 1),           sprintf("Element 2 is %d", licn + 1);
    "idisp", setv(idisp, 2, idisp(2) - 1),       "LU entries";
    "idisp", setv(idisp, 1, idisp(1) + 1),       "LU entries";
    "idisp", setv(ikeep, lenr + 1, 2^31 - 1),    "LU entries";
    "idisp", setv(ikeep, lenoff + 1, 2^31 - 1),  "off-diagonal entries";
  };
  names = {"a", "icn", "ikeep", "idisp", "licn"};
  for c = 1:rows (cases)
    args = {a, icn, ikeep, idisp, licn};
    which = cases{c, 1};
    if (numel (cases{c, 2}) == 5 * n)       # a change of ikeep blamed on idisp
      args{3} = cases{c, 2};
    else
      args{strcmp (names, which)} = cases{c, 2};
    endif
    out = check_error (@() solve (args{:}), 2, sprintf ("RHS argument (%s) is out of range", which));
    assert (! isempty (strfind (out, cases{c, 3})), ...
            sprintf ("case %d: [%s] not in the output:\n%s", c, cases{c, 3}, out));
  endfor
  ## The lengths: IKEEP must hold exactly 5N entries, ICN and A LICN.
  check_error (@() solve (a, icn, [ikeep; 1], idisp, licn), 2, "RHS argument (ikeep) has incorrect dimension");
  check_error (@() solve (a, icn, ikeep(1:end - 1), idisp, licn), 2, "RHS argument (ikeep) has incorrect dimension");
  check_error (@() solve (a, icn(1:end - 1), ikeep, idisp, licn), 2, "RHS argument (icn) has incorrect dimension");
  check_error (@() orvenf ("f04axf", a, icn, ikeep, b(1:end - 1), idisp, 1, licn, n), 2, ...
               "RHS argument (rhs) has incorrect dimension");
  check_error (@() solve (a, icn, ikeep, [idisp; 1], licn), 2, "RHS argument (idisp) has incorrect dimension");
  ## After all of them, the valid factorization gives the same solution.
  [x, r] = solve (a, icn, ikeep, idisp, licn);
  assert (isequal (x, x0) && r == r0);
endfunction

function v = setv (v, k, value)
  v(k) = value;
endfunction
