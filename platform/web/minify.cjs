// Shortens the module's JavaScript in place with Debian's terser (node-terser): its local names
// and the code the linker left that nothing calls. Only names inside the module's own function
// change; what the page reads (createVantorik and the Module's quoted properties) stays.
//   node minify.cjs FILE.js
const fs = require('node:fs');

let terser;
try {
  terser = require('terser');
} catch {
  console.error('minify: terser is missing (Debian package node-terser; NODE_PATH=/usr/share/nodejs)');
  process.exit(1);
}

async function main() {
  const file = process.argv[2];
  const source = fs.readFileSync(file, 'utf8');
  const result = await terser.minify(source, {
    ecma: 2017,
    compress: { passes: 2 },
    mangle: true,
    format: { comments: false },
  });
  if (!result.code) throw new Error(`minify: nothing came out of ${file}`);
  fs.writeFileSync(file, result.code);
}

main().catch((err) => {
  console.error(`minify: ${err.message}`);
  process.exit(1);
});
