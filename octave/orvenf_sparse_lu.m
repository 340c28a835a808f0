% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S, form)
% ORVENF_SPARSE_LU  Packed sparse LU factorization for f04axf, from Octave's lu.
%
% Call
%   [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S)
%   [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S, "blocks")
%   then  [x, resid] = f04axf (a, icn, ikeep, b, idisp, mtype, licn, n)
%
% f04axf solves S*x = b (mtype = 1) or S'*x = b (any other mtype) with an
% LU factorization it does not compute itself; this function computes one
% with Octave's sparse LU and returns it in the row-wise packed layout that
% f04axf reads.  It is a convenience written in Octave, not a routine of
% the library.
%
% Arguments
%   S       real n-by-n matrix, sparse or full.
%   form    "blocks" (optional): first order S to block lower triangular
%           form with dmperm and factorize each diagonal block on its own,
%           keeping the off-diagonal blocks as they are.  Without it the
%           whole matrix is factorized at once: [L, U, p, q] =
%           lu (S, "vector"), so S(p,q) = L*U.
%
% Results
%   a       real licn-by-1: the off-diagonal block entries row by row
%           (positions 1 .. idisp(1)-1), then the LU factors row by row,
%           each row its L entries negated, its diagonal of U and the rest
%           of its U row (positions idisp(1) .. idisp(2)).
%   icn     licn-by-1: the column index (permuted order) of each entry.
%   ikeep   5n-by-1: the columns LENR, IP, IQ, LENRL, LENOFF of f04axf one
%           after the other.  IP and IQ are the row and column orders (row
%           i of the permuted matrix is row |IP(i)| of S); IP(i) < 0 ends a
%           diagonal block; IQ(j) < 0 marks a row without a pivot.  LENOFF(1)
%           is -1 when there are no blocks.
%   idisp   2-by-1: where the LU factors start and end in a.
%   licn    numel (a).
%   n       the order of S.
%
% Singular matrices
%   A structurally singular S (sprank (S) < n) is always ordered with
%   dmperm: its rows without a possible pivot end their diagonal block with
%   no U entries and a negative IQ, and f04axf sets those solution entries
%   to 0 and reports the largest dropped right-hand-side value in resid.
%   A pivot that is zero only numerically is kept as an explicit 0.
%
% Example
%   S = gallery ("poisson", 30);  b = S * ones (rows (S), 1);
%   [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S);
%   [x, resid] = f04axf (a, icn, ikeep, b, idisp, 1, licn, n);
%
% See also f04axf, lu, dmperm, sprank.
  if (nargin < 1 || nargin > 2)
    print_usage ();
  endif
  if (! (isnumeric (S) || islogical (S)) || ! isreal (S) || ! ismatrix (S) ...
      || rows (S) != columns (S) || isempty (S))
    error ("orvenf_sparse_lu: S must be a real non-empty square matrix");
  endif
  blocks = false;
  if (nargin == 2)
    if (! (ischar (form) && strcmpi (form, "blocks")))
      error ("orvenf_sparse_lu: the second argument must be \"blocks\"");
    endif
    blocks = true;
  endif
  S = sparse (double (S));
  n = rows (S);

  if (! blocks && sprank (S) == n)
    [L, U, p, q] = lu (S, "vector");
    f = struct ("rows", p(:), "cols", q(:), "ends", n, "single", [], ...
                "li", [], "lj", [], "lv", [], "ui", [], "uj", [], "uv", []);
    [f.li, f.lj, f.lv] = find (tril (L, -1));
    [f.ui, f.uj, f.uv] = find (triu (U));
    f = with_diagonal (f, (1:n)');
  else
    f = block_factors (S);
  endif
  [a, icn, ikeep, idisp] = pack (S, f, n, ! blocks && isempty (f.single) && numel (f.ends) == 1);
  licn = numel (a);
endfunction

## Factors of each diagonal block of the block lower triangular form of S:
## the overdetermined part of dmperm's coarse decomposition first (with the
## unmatched columns, so that it is square and its unmatched rows trail it
## without pivots), then the square blocks, last the underdetermined part
## without its unmatched columns.  Indices of the factors are global
## positions in the permuted matrix.
function f = block_factors (S)
  n = rows (S);
  [p, q, r, s, cc, rr] = dmperm (S);
  f = struct ("rows", [], "cols", [], "ends", [], "single", [], ...
              "li", [], "lj", [], "lv", [], "ui", [], "uj", [], "uv", []);
  list = {};                      # {rows, cols, tall columns} per block
  rv = p(rr(3):rr(5) - 1);  cv = q(cc(4):cc(5) - 1);  c0 = q(cc(1):cc(2) - 1);
  if (! isempty (rv))
    list{end + 1} = {rv, [cv, c0], numel(cv)};
  endif
  ## Square blocks of the fine decomposition, last first.
  for k = numel (r) - 1:-1:1
    if (r(k) >= rr(2) && r(k + 1) <= rr(3) && r(k + 1) > r(k))
      list{end + 1} = {p(r(k):r(k + 1) - 1), q(s(k):s(k + 1) - 1), -1};
    endif
  endfor
  rh = p(rr(1):rr(2) - 1);
  if (! isempty (rh))
    list{end + 1} = {rh, q(cc(2):cc(3) - 1), -1};
  endif

  ## Blocks of order 1 are taken all at once; the others one by one.
  sizes = cellfun (@(b) numel (b{1}), list);
  start = cumsum ([1, sizes]);
  f.ends = start(2:end)' - 1;
  f.rows = zeros (n, 1);  f.cols = zeros (n, 1);
  f.single = [];
  singular = [];
  for k = 1:numel (list)
    [br, bc, tall] = list{k}{:};
    at = start(k) - 1;
    m = numel (br);
    if (m == 1 && tall < 0)
      f.rows(at + 1) = br;  f.cols(at + 1) = bc;
      f.single(end + 1, 1) = at + 1;
      continue;
    endif
    if (tall >= 0)
      ## Rows with entries in the first `tall` columns only: an LU of the
      ## tall part, then the rows beyond it without pivots.
      if (tall > 0)
        [L, U, pb, qb] = lu (S(br, bc(1:tall)), "vector");
        bc(1:tall) = bc(qb);  br = br(pb);
      else
        L = sparse (m, 0);  U = sparse (0, 0);
      endif
      singular = [singular; at + (tall + 1:m)'];
    else
      [L, U, pb, qb] = lu (S(br, bc), "vector");
      br = br(pb);  bc = bc(qb);
    endif
    f.rows(at + (1:m)) = br;  f.cols(at + (1:m)) = bc;
    [i, j, v] = find (tril (L, -1));
    f.li = [f.li; at + i];  f.lj = [f.lj; at + j];  f.lv = [f.lv; v];
    [i, j, v] = find (triu (U));
    f.ui = [f.ui; at + i];  f.uj = [f.uj; at + j];  f.uv = [f.uv; v];
  endfor
  if (! isempty (f.single))
    d = f.single;
    f.ui = [f.ui; d];  f.uj = [f.uj; d];
    f.uv = [f.uv; full(S(sub2ind ([n n], f.rows(d), f.cols(d))))];
  endif
  pivots = setdiff ((1:n)', singular);
  f = with_diagonal (f, pivots);
  f.singular = singular;
endfunction

## Every pivot row keeps a diagonal entry, an explicit 0 where the LU
## dropped a zero pivot.
function f = with_diagonal (f, pivots)
  have = f.ui(f.ui == f.uj);
  missing = setdiff (pivots, have);
  f.ui = [f.ui; missing];  f.uj = [f.uj; missing];  f.uv = [f.uv; zeros(size (missing))];
  if (! isfield (f, "singular"))
    f.singular = [];
  endif
endfunction

## The row-wise packed layout of f04axf.
function [a, icn, ikeep, idisp] = pack (S, f, n, no_blocks)
  bstart = zeros (n, 1);
  bfirst = [1; f.ends(1:end - 1) + 1];
  bstart(bfirst) = 1;
  bstart = bfirst(cumsum (bstart));          # first row of each row's block

  ## Off-diagonal entries, row by row, columns increasing.
  if (no_blocks)
    oi = zeros (0, 1);  oj = oi;  ov = oi;
  else
    [oj, oi, ov] = find (S(f.rows, f.cols).');
    keep = oj < bstart(oi);
    oi = oi(keep);  oj = oj(keep);  ov = ov(keep);
  endif

  ## LU entries: within a row its L entries (negated), then its U entries,
  ## the diagonal first; each part by increasing column.
  i = [f.li; f.ui];  j = [f.lj; f.uj];  v = [-f.lv; f.uv];
  part = [zeros(size (f.li)); ones(size (f.ui))];
  [~, order] = sortrows ([i, part, j]);
  i = i(order);  j = j(order);  v = v(order);

  lenr = accumarray (i, 1, [n 1]);
  lenrl = accumarray (f.li, 1, [n 1]);
  lenoff = accumarray (oi, 1, [n 1]);
  if (no_blocks)
    lenoff(1) = -1;
  endif
  ip = f.rows;
  ends = f.ends(f.ends < n);
  ip(ends) = -ip(ends);
  iq = f.cols;
  iq(f.singular) = -iq(f.singular);

  a = [ov; v];  icn = [oj; j];
  idisp = [numel(ov) + 1; numel(ov) + numel(v)];
  if (isempty (a))                           # no entry at all: one unused slot
    a = 0;  icn = 1;
  endif
  ikeep = [lenr; ip; iq; lenrl; lenoff];
endfunction
