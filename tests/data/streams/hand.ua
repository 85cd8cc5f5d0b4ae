<?xml version="1.0"?>
<algebraList>
<algebra>
  <basicAlgebra>
    <algName>chain3</algName>
    <desc>designated {2}</desc>
    <cardinality>3</cardinality>
    <operations>
      <op>
        <opSymbol><opName>aro</opName><arity>2</arity></opSymbol>
        <opTable><intArray>
          <row r="[0]">2,2,2</row>
          <row r="[1]">0,2,2</row>
          <row r="[2]">0,1,2</row>
        </intArray></opTable>
      </op>
      <op>
        <opSymbol><opName>meet</opName><arity>2</arity></opSymbol>
        <opTable><intArray>
          <row r="[0]">0,0,0</row>
          <row r="[1]">0,1,1</row>
          <row r="[2]">0,1,2</row>
        </intArray></opTable>
      </op>
    </operations>
  </basicAlgebra>
</algebra>
</algebraList>
