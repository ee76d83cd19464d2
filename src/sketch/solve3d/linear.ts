// Dense linear algebra for the small systems of a 3D sketch: Gauss-Jordan elimination with
// partial pivoting and the numerical rank of a matrix.

/** Solves A·x = b; null when a pivot is below 1e-14 in size. */
export function gaussJordan(A: number[][], b: number[]): number[] | null {
  const n = b.length;
  const M = A.map((row, i) => [...row, b[i]]);
  for (let col = 0; col < n; col++) {
    let piv = col;
    for (let r = col + 1; r < n; r++) if (Math.abs(M[r][col]) > Math.abs(M[piv][col])) piv = r;
    if (Math.abs(M[piv][col]) < 1e-14) return null;
    [M[col], M[piv]] = [M[piv], M[col]];
    for (let r = 0; r < n; r++) {
      if (r === col) continue;
      const f = M[r][col] / M[col][col];
      if (f !== 0) for (let c = col; c <= n; c++) M[r][c] -= f * M[col][c];
    }
  }
  return M.map((row, i) => row[n] / row[i]);
}

/** Rank by elimination column by column; a column whose largest remaining entry is below 1e-6 adds nothing. */
export function rank(J: number[][]): number {
  const M = J.map((row) => [...row]);
  const rows = M.length;
  const cols = rows ? M[0].length : 0;
  let r = 0;
  for (let c = 0; c < cols && r < rows; c++) {
    let piv = r;
    for (let i = r + 1; i < rows; i++) if (Math.abs(M[i][c]) > Math.abs(M[piv][c])) piv = i;
    if (Math.abs(M[piv][c]) < 1e-6) continue;
    [M[r], M[piv]] = [M[piv], M[r]];
    for (let i = r + 1; i < rows; i++) {
      const f = M[i][c] / M[r][c];
      if (f !== 0) for (let k = c; k < cols; k++) M[i][k] -= f * M[r][k];
    }
    r++;
  }
  return r;
}
