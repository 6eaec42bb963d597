# Hand-laid expected files of the demo batches of the layouts without lotes
# (Citibank 3301, Safra 3311, Bradesco PagFor 3321, Unibanco 3331), field by
# field from the banks' record tables.
from golden_comum import B, Z, X, N, grava, CNPJ, registro as L
EMP30 = 'VALTRINO ALIMENTOS SAO PAULO L'
HOJE, PAGTO = '171226', '211226'

# Citibank 3301: payment records numbered from 2, trailer of 100.
def PAY(seq, comp, item, insc, valor, tdoc, nome, end, cid, uf, cep, banco, ag, conta, contaciti, citi, filial, linha):
    return L(600, (1,'PAY'),(4,'076'),(7,'0012345678'),(17,'261221'),(23,comp),(26,N(item,15)),(41,N(seq,8)),(49,insc),
        (63,'BRL'),(66,B(10)),(76,N(valor,15)),(91,Z(6)),(97,B(60)),(157,Z(6)),(163,tdoc),(165,'01'),(167,X(nome,80)),
        (247,X(end,30)),(277,X(cid,15)),(292,uf),(294,cep),(302,Z(11)),(313,banco),(316,ag),(320,B(4)),(324,conta),
        (339,' '),(340,'01'),(342,B(47)),(389,Z(45)),(434,contaciti),(444,citi),(446,filial),(449,linha),(499,B(102)))
citi = [
    PAY(2,'018',3011,'77888999000181','230045','01','TRANSPORTES BOA VIAGEM LTDA','RODOVIA ANHANGUERA KM 25','SAO PAULO','SP',
        '05145000','237','3381',N('12345',15),Z(10),'00','000',Z(50)),
    # A payee at Citibank: its account in 434-443.
    PAY(3,'000',3012,'44555666000181','150000','01','DISTRIBUIDORA AURORA LTDA','AVENIDA BRASIL, 250','CAMPINAS','SP',
        '13010050','000','0000',Z(15),N('98765',10),'01','000',Z(50)),
    # A late slip: 100.00 - fine 10.00 + rebate 5.00.
    PAY(4,'000',3013,'12345678000195','9500','01','COMPANHIA DE ENERGIA PAULISTA','AVENIDA PAULISTA, 1000','SAO PAULO','SP',
        '01310100','341','0000',Z(15),Z(10),'00','000',N('34191570012345678091234500000004116640000010000',50)),
    # A cashier's cheque to be collected at branch 123.
    PAY(5,'000',3014,'00012345678909','35000','03','JOAO DA SILVA ACOUGUE','RUA DAS FLORES, 12','JUNDIAI','SP',
        '13201000','000','0000',Z(15),Z(10),'00','123',Z(50)),
    PAY(6,'000',3901,CNPJ,'50000','01','VALTRINO ALIMENTOS SAO PAULO LTDA','RUA DA CONSOLACAO, 1500','SAO PAULO','SP',
        '01301100','341','0912',N('98765',15),Z(10),'00','000',Z(50)),
]
citi.append(L(100, (1,'TRL'),(4,N(5,15)),(19,N('474545',15)),(34,Z(15)),(49,N(5,15)),(64,B(37))))
grava('citibank_lote_3301.REM', citi)

# Safra 3311: header, credit, cheque, two slips, a transfer's credit, trailer.
AG = '0000045'
safra = [L(400, (1,'0'),(2,'1'),(3,'REMESSA'),(10,'11'),(12,'PAGTOS FORNECED'),(27,'87654321'),(35,'S'),(36,B(2)),
    (38,AG),(45,B(2)),(47,EMP30),(77,'422'),(80,'BANCO SAFRA S.A'),(95,HOJE),(101,B(287)),(388,'S'),(389,'000012'),(395,'000001'))]
def D(tipo, item, insc, tdoc, num, pessoa, titulo, venc, valor, mod, resto, seq):
    return L(400, (1,'1'),(2,'02'),(4,CNPJ),(18,'87654321'),(26,B(3)),(29,AG),(36,B(2)),(38,X(tipo+N(item,24),25)),
        (63,insc),(77,X(tdoc,3)),(80,X(num,10)),(90,'1'),(91,B(16)),(107,pessoa),(108,'C'),(109,'01'),(111,N(titulo,10)),
        (121,venc),(127,N(valor,13)),(140,X(mod,3)),*resto,(395,N(seq,6)))
def credito(banco, ag, conta, ispb, nome, valor, dig):
    return [(143,banco),(146,N(ag,7)),(153,'000'),(156,N(conta,10)),(166,B(20)),(186,AG),(193,B(16)),(209,ispb),(217,B(31)),
        (248,Z(16)),(264,X(nome,30)),(294,B(54)),(348,Z(13)),(361,PAGTO),(367,N(valor,13)),(380,'R$  '),(384,B(8)),(392,dig),(393,B(2))]
def boleto(banco, nosso, desc, nome, barras, enc, valor):
    return [(143,banco),(146,Z(20)),(166,B(20)),(186,AG),(193,N(nosso,16)),(209,B(39)),(248,banco),(251,N(desc,13)),
        (264,X(nome,30)),(294,B(10)),(304,barras),(348,N(enc,13)),(361,PAGTO),(367,N(valor,13)),(380,'R$  '),(384,B(11))]
safra.append(D('D',3111,'77888999000181','NF','CT7101','2',33111,'211226','230045','TED',
    credito('237','3381','12345','60746948','TRANSPORTES BOA VIAGEM LTDA','230045','2'),2))
safra.append(D('D',3112,'00012345678909','RC','RC7102',' ',33112,'211226','35000','CHQ',
    [(143,Z(23)),(166,B(20)),(186,Z(7)),(193,B(55)),(248,Z(16)),(264,X('JOAO DA SILVA ACOUGUE',30)),(294,B(54)),(348,Z(13)),
     (361,PAGTO),(367,N('35000',13)),(380,'R$  '),(384,B(11))],3))
# A late slip: nominal 95.00 in 127-139, rebate 5.00 and fine 10.00 apart.
safra.append(D('D',3113,'12345678000195','DP','EN7103',' ',33113,'181226','9500','COB',
    boleto('237','1234','500','COMPANHIA DE ENERGIA PAULISTA','23791166700001000000912345678901234567001230','1000','10000'),4))
# A slip without face value: paid as it stands, the fine not counted.
safra.append(D('D',3114,'77888999000181','DP','NFe7104',' ',33114,'181226','20000','CAB',
    boleto('341','0','0','TRANSPORTES BOA VIAGEM LTDA','34191166400000200001570012345678091234500000','0','20000'),5))
safra.append(D('T',3911,CNPJ,'01','TRF3911','2',0,'000000','50000','DOC',
    credito('341','0912','98765','60701190',EMP30,'50000','3'),6))
safra.append(L(400, (1,'9'),(2,B(123)),(125,N('345045',15)),(140,B(109)),(249,N('1000',15)),(264,B(82)),(346,N('500',15)),
    (361,B(4)),(365,N('345045',15)),(380,B(15)),(395,'000007')))
grava('safra_lote_3311.REM', safra)

# Bradesco PagFor 3321: header, one transaction record per item, trailer.
pagfor = [L(500, (1,'0'),(2,'00123456'),(10,'2'),(11,'011222333000181'),(26,X('VALTRINO ALIMENTOS SAO PAULO LTDA',40)),
    (66,'20'),(68,'1'),(69,'00025'),(74,'00000'),(79,'20261217'),(87,'103000'),(93,B(13)),(106,'0'),(107,B(388)),(495,'000001'))]
def T(kind, insc, nome, end, cep, banco, ag, dag, conta, dconta, ref, cart, nosso, venc, emis, ddesc, fator, doc, pag, desc,
      acr, tdoc, ndoc, mod, mov, hora, compl, titulo, area, tconta, seq):
    return L(500, (1,'1'),(2,kind),(3,insc),(18,X(nome,30)),(48,X(end,40)),(88,cep),(96,banco),(99,ag),(104,dag),(105,conta),
        (118,dconta),(120,X(ref,16)),(136,cart),(139,nosso),(151,B(15)),(166,venc),(174,emis),(182,ddesc),(190,'0'),
        (191,fator),(195,N(doc,10)),(205,N(pag,15)),(220,N(desc,15)),(235,N(acr,15)),(250,tdoc),(252,ndoc),(262,B(2)),
        (264,mod),(266,'20261221'),(274,B(3)),(277,'01'),(279,B(10)),(289,mov),(290,'00'),(292,X(hora,4)),(296,B(78)),
        (374,X(compl,40)),(414,'00'),(416,X(titulo,35)),(451,B(22)),(473,area),(478,' '),(479,tconta),(480,'0054321'),
        (487,B(8)),(495,N(seq,6)))
SEM_CONTA = ('00000',' ',Z(13),'  ')
# Form 01: credit in a Bradesco account; title 12-345/6 is document 0000123456.
pagfor.append(T('2','044555666000181','DISTRIBUIDORA AURORA LTDA','AVENIDA BRASIL, 250','13010050','237','03381','2',
    N('12345',13),'6 ','D3211','000',Z(12),'20261221','20261120',Z(8),'0000','150000','150000','0','0','01','0000123456',
    '01','0','','','12-345/6','00298','1',2))
# Form 03: DOC to another bank for a person (CPF in the 15-position form).
pagfor.append(T('1','123456789000009','JOAO DA SILVA ACOUGUE','RUA DAS FLORES, 12','13201000','001','02877','3',
    N('12345',13),'X ','D3212','000',Z(12),'20261221','20261120',Z(8),'0000','35000','35000','0','0','04',Z(10),
    '03','0','',' 0000000101','RC-7212','00000','0',3))
# Form 31, another bank's slip: 245.67 with a 5.00 discount up to the payment date.
pagfor.append(T('2','012345678000195','COMPANHIA DE ENERGIA PAULISTA','',Z(8),'341',*SEM_CONTA,'D3213','000',Z(12),
    '20261221','20261120','20261221','1667','24567','24567','500','0','04',Z(10),'31','0','0930',
    '1570012345678091234500000'+'1'+'9','EN-7213','00000','0',4))
# Form 31, Bradesco's own slip: portfolio and our number.
pagfor.append(T('2','077888999000181','TRANSPORTES BOA VIAGEM LTDA','',Z(8),'237','03381','2',N('12345',13),'6 ',
    'D3214','009','012345678901','20261221','20261120',Z(8),'1667','100000','100000','0','0','04',Z(10),'31','0','',
    '0912345678901234567001230'+'1'+'9','NFe-7214','00000','0',5))
# Form 30: a slip found by the bank, paid 5 days late with 1.00 a day.
pagfor.append(T('2','077888999000181','TRANSPORTES BOA VIAGEM LTDA','',Z(8),'237',*SEM_CONTA,'BRD000000012345','000',
    Z(12),'20261216','20261120',Z(8),'0000','63500','64000','0','500','04',Z(10),'30','5','','','CT-7215','00000','0',6))
# Form 02: payment order at a Bradesco branch, with its instruction.
pagfor.append(T('1','987654321000000','MARIA OLIVEIRA','RUA NOVE, 9','18010000','237','01234','5',Z(13),'  ','D3216','000',
    Z(12),'20261221','20261120',Z(8),'0000','8990','8990','0','0','04',Z(10),'02','0','',
    'PAGAR SOMENTE COM DOCUMENTO DE IDENTIDAD','RC-7216','00000','0',7))
# A transfer by TED (form 07) to the company's Itaú account.
pagfor.append(T('2','011222333000181',EMP30,'',Z(8),'341','00912','3',N('98765',13),'1 ','T3921','000',Z(12),Z(8),Z(8),
    Z(8),'0000','0','50000','0','0','01',Z(10),'07','0','',' 0000000101','TRF-3921','00000','0',8))
pagfor.append(L(500, (1,'9'),(2,'000009'),(8,N('432557',17)),(25,B(470)),(495,'000009')))
grava('bradesco_pagfor_lote_3321.REM', pagfor)

# Unibanco 3331: header, one detail per form, trailer.
def controle(dados, valor, op):
    return N(str((int(dados) + int(valor)) * int(op))[-18:], 18)
uni = [L(320, (1,'0'),(2,'1'),(3,'REMESSA'),(10,'08'),(12,'CONTAS A PAGAR'),(26,'0123'),(30,'045678'),(36,'9'),(37,EMP30),
    (67,X('409UNIBANCO',18)),(85,HOJE),(91,B(224)),(315,'000001'))]
def U2(seq, fav13, op, fin, valor, chave68, nome, c125, c237, b261, ctrl, c281):
    return L(320, (1,'2'),(2,'0123'),(6,'045678'),(12,'9'),(13,fav13),(51,'40'),(53,op),(54,fin),(55,N(valor,13)),
        (68,chave68),(83,HOJE),(89,PAGTO),(95,X(nome,30)),(125,c125),(235,'14'),(237,c237),(259,'01'),(261,b261),
        (263,ctrl),(281,c281),(315,N(seq,6)))
# Form 01: bank 237, agency 1234, account 56789, 100.00, operation 5.
c = controle('023712340000056789','10000','5'); assert c == '118561700000333945'
uni.append(U2(2, B(17)+'000'+'0237'+'1234'+'0000056789','5','1','10000',N(3311,15),'TRANSPORTES BOA VIAGEM LTDA',
    X('RODOVIA ANHANGUERA KM 25',30)+X('SAO PAULO',15)+'SP'+'05145'+B(20)+'AGENCIA BANCO BRADES'+'000'+X('CT-7311',15),
    B(11)+Z(11),'0 ',c,'02'+'77888999000181'+B(10)+'05145'+' '+'0'+'1'))
uni.append(U2(3, B(20)+'0409'+'0123'+'0000011223','7','2','25000',N(3312,15),'DISTRIBUIDORA AURORA LTDA',
    B(95)+X('NF-7312',15),B(11)+Z(11),'0 ',controle('040901230000011223','25000','7'),
    '02'+'44555666000181'+B(10)+'00636'+B(2)+'4'))
uni.append(U2(4, B(20)+'0409'+'0123'+'0000011224','5','0','30000',N(3313,15),'DISTRIBUIDORA AURORA LTDA',
    B(95)+N('778899',15),'77445'+'211226'+Z(11),'  ',controle('040901230000011224','30000','5'),N(3313,20)+B(13)+'5'))
uni.append(U2(5, B(17)+'000'+'0409'+'0123'+Z(10),'5','1','7550',N(3314,15),'JOAO DA SILVA ACOUGUE',
    X('RUA DAS FLORES, 12',30)+X('JUNDIAI',15)+'SP'+'13201'+B(43)+X('RC-7314',15),B(11)+Z(11),'  ',
    controle('040901230000000000','7550','5'),'01'+'00012345678909'+B(18)))
# Form 05: 812.34 of a gross revenue of 150,000.00 is 0.54%.
uni.append(U2(6, B(20)+N('15000000',13)+'00054','1','1','81234','2'+CNPJ,EMP30,
    '6106'+'30112026'+N('81234',13)+Z(13)+Z(13)+B(59),'1'+B(10)+N(3315,11),'  ',controle(Z(18),'81234','1'),B(34)))
uni.append(U2(7, B(20)+'12345678901234567'+' ','1','1','345678','1'+CNPJ,EMP30,
    '0561'+'30112026'+N('345678',13)+Z(13)+Z(13)+B(59),'1'+B(2)+'20261221'+N(3316,11),'  ',
    controle('123456789012345670','345678','1'),B(34)))
uni.append(U2(8, B(38),'1','1','120000','1'+CNPJ,EMP30,'2100'+'112026'+N('120000',13)+Z(13)+Z(13)+B(61),
    '2'+B(10)+N(3317,11),'  ',controle(Z(18),'120000','1'),B(34)))
# Form 30: Unibanco's own slip, 500.00 paid 5 days late at 0.50 a day.
CONTA = '0123'+'045678'+'9'
uni.append(L(320, (1,'1'),(2,CONTA),(13,CONTA),(24,CONTA),(35,'01'),(37,B(7)),(44,N(3318,25)),(69,'14'),(71,'01'),
    (73,'12345678901'),(84,PAGTO),(90,N('50000',13)),(103,N('250',13)),(116,Z(13)),(129,Z(13)),(142,N('49750',13)),
    (155,N('250',13)),(168,B(147)),(315,'000009')))
# Form 31: bank 237, 100.00, operation 7.
c = controle('023700000000000000','10000','7'); assert c == '165900000000070000'
uni.append(U2(10, B(20)+'0237'+B(14),'7','0','10000',N(3319,15),'TRANSPORTES BOA VIAGEM LTDA',
    '237'+'9'+'1'+'1667'+'0000010000'+'0912345678901234567001230'+B(28)+X('12345678901',20)+B(3)+X('CT-7319',15),
    B(5)+'211226'+Z(11),'  ',c,'03381'+N('12345',15)+B(14)))
# A transfer (form 01) to the company's Itaú account: no clearing code, control zero.
uni.append(U2(11, B(17)+'100'+'0341'+'0912'+'0000098765','0','1','50000',N(3931,15),EMP30,
    X('RUA DA CONSOLACAO, 1500',30)+X('SAO PAULO',15)+'SP'+'01301'+B(20)+'AGENCIA BANCO ITAU S'+'000'+X('TRF-3931',15),
    B(11)+Z(11),'0 ',Z(18),'02'+CNPJ+B(10)+'01301'+' '+'3'+'1'))
uni.append(L(320, (1,'9'),(2,'000010'),(8,N('729212',13)),(21,'000012'),(27,B(288)),(315,'000012')))
grava('unibanco_lote_3331.REM', uni)
