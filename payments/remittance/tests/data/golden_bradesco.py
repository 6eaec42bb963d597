# Hand-laid expected lines of the Bradesco CNAB 240 demo batch 2201 (a PIX batch).
from golden_comum import *

CONTA = (53,'03381'),(58,'2'),(59,'000000054321'),(71,'7'),(72,' '),(73,EMP)
lines = [L((1,'237'),(4,'0000'),(8,'0'),(9,B(9)),(18,'2'),(19,CNPJ),(33,X('123456789012',20)),*CONTA,
           (103,X('BANCO BRADESCO',30)),(133,B(10)),(143,'1'),(144,'17122026'),(152,'103000'),(158,'000008'),
           (164,'089'),(167,'01600'),(172,X('PIX',20)),(192,B(20)),(212,B(29)))]
def HL(n, ts, ff, ver):
    return L((1,'237'),(4,N(n,4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,ver),(17,' '),(18,'2'),(19,CNPJ),
             (33,X('123456789',20)),*CONTA,(103,B(40)),(143,X('RUA DA CONSOLACAO, 1500',30)),(173,B(5)),(178,B(15)),
             (193,X('SAO PAULO',20)),(213,'01301'),(218,'100'),(221,'SP'),(223,'01'),(225,B(6)),(231,B(10)))
def ab(n, s, seg): return (1,'237'),(4,N(n,4)),(8,'3'),(9,N(s,5)),(14,seg)
def A(n, s, camara, conta, nome, seu, valor, info='', fin2='', fin5='', pp=''):
    return L(*ab(n,s,'A'),(15,'0'),(16,'00'),(18,camara),(21,conta),(44,X(nome,30)),(74,X(seu,20)),(94,'21122026'),
             (102,'BRL'),(105,Z(15)),(120,N(valor,15)),(135,B(20)),(155,Z(8)),(163,Z(15)),(178,X(info,40)),
             (218,X(fin2,2)),(220,X(fin5,5)),(225,X(pp,2)),(227,B(3)),(230,'0'),(231,B(10)))
def Bs(n, s, tipo, insc, end, bairro, cidade, cep, cepc, uf, valor):
    return L(*ab(n,s,'B'),(15,B(3)),(18,tipo),(19,insc),(33,X(end,30)),(63,B(5)),(68,B(15)),(83,X(bairro,15)),
             (98,X(cidade,20)),(118,cep),(123,cepc),(126,uf),(128,'21122026'),(136,N(valor,15)),(151,Z(15)),
             (166,Z(15)),(181,Z(15)),(196,Z(15)),(211,B(15)),(226,'0'),(227,B(14)))
def J(n, s, barra, nome, venc, nominal, encargos, valor, seu, moeda):
    return L(*ab(n,s,'J'),(15,'0'),(16,'00'),(18,barra),(62,X(nome,30)),(92,venc),(100,N(nominal,15)),(115,Z(15)),
             (130,N(encargos,15)),(145,'21122026'),(153,N(valor,15)),(168,Z(15)),(183,X(seu,20)),(203,B(20)),
             (223,moeda),(225,B(6)),(231,B(10)))
PAGADOR = '2' + '011222333000181' + EMP40
def J52(n, s, mov, fav, resto):
    return L(*ab(n,s,'J'),(15,' '),(16,mov),(18,'52'),(20,PAGADOR),(76,fav),(132,resto))
def TL(n, qt, soma):
    return L((1,'237'),(4,N(n,4)),(8,'5'),(9,B(9)),(18,N(qt,6)),(24,N(soma,18)),(42,Z(18)),(60,Z(6)),(66,B(165)),
             (231,B(10)))
def Nn(n, seu, valor, info):
    return L(*ab(n,1,'N'),(15,'0'),(16,'00'),(18,X(seu,20)),(38,B(20)),(58,EMP),(88,'21122026'),(96,N(valor,15)),
             (111,info),(231,B(10)))
AURORA = ('2','44555666000181','AVENIDA BRASIL, 250','CENTRO','CAMPINAS','13010','050','SP')
BOAVIAGEM = ('2','77888999000181','RODOVIA ANHANGUERA KM 25','JARAGUA','SAO PAULO','05145','000','SP')
JOAO = ('1','00012345678909','RUA DAS FLORES, 12','VILA NOVA','JUNDIAI','13201','000','SP')
CONTA_AURORA = '341'+'01500'+'1'+'000000023456'+'7'+' '

# Lote 1: credit in a Bradesco account (01): no clearing house.
lines.append(HL(1,'20','01','045'))
lines.append(A(1,1,'000','237'+'03381'+'2'+'000000012345'+'6'+' ','TRANSPORTES BOA VIAGEM LTDA','D7101','80000'))
lines.append(Bs(1,2,*BOAVIAGEM,'80000'))
lines.append(TL(1,4,'80000'))
# Lote 2: DOC (03) to a savings account: "700", the service type, "PP".
lines.append(HL(2,'20','03','045'))
lines.append(A(2,1,'700',CONTA_AURORA,'DISTRIBUIDORA AURORA LTDA','D7102','30000',fin2='20',pp='PP'))
lines.append(Bs(2,2,*AURORA,'30000'))
lines.append(TL(2,4,'30000'))
# Lote 3: credit in a savings account (05), written as the other credits.
lines.append(HL(3,'20','05','045'))
lines.append(A(3,1,'000',CONTA_AURORA,'DISTRIBUIDORA AURORA LTDA','D7115','15000'))
lines.append(Bs(3,2,*AURORA,'15000'))
lines.append(TL(3,4,'15000'))
# Lote 4: TED (41): "018", the TED purpose in five digits, "CC".
lines.append(HL(4,'20','41','045'))
lines.append(A(4,1,'018','001'+'02877'+'3'+'000000012345'+'X'+' ','JOAO DA SILVA ACOUGUE','D7103','750000',fin5='00020',pp='CC'))
lines.append(Bs(4,2,*JOAO,'750000'))
lines.append(TL(4,4,'750000'))
# Lote 5: PIX by key (45): A without account, B with the key, J with zeros,
# J-52 with movement "01".
lines.append(HL(5,'20','45','045'))
lines.append(A(5,1,'009',B(23),'JOAO DA SILVA ACOUGUE','D7104','8990',info='Pedido 4411'))
lines.append(L(*ab(5,2,'B'),(15,X('02',3)),(18,'1'),(19,'00012345678909'),(33,X('RUA DAS FLORES, 12',30)),
               (63,X('Pedido 4411',65)),(128,X('joao.silva@example.com',99)),(227,B(14))))
lines.append(J(5,3,Z(44),'JOAO DA SILVA ACOUGUE','21122026','8990','0','8990','D7104','00'))
lines.append(J52(5,4,'01','1'+'000012345678909'+X('JOAO DA SILVA ACOUGUE',40),B(109)))
lines.append(TL(5,6,'8990'))
# Lote 6: PIX by QR code (47).
lines.append(HL(6,'20','47','045'))
lines.append(A(6,1,'009',B(23),'MARIA OLIVEIRA','D7105','4500',info='Aluguel dez/2026'))
lines.append(L(*ab(6,2,'B'),(15,X('04',3)),(18,'1'),(19,'00098765432100'),(33,X('QR0123456789ABCDEFGHIJ',30)),
               (63,X('Aluguel dez/2026',65)),(128,X('+5511987654321',99)),(227,B(14))))
lines.append(J(6,3,Z(44),'MARIA OLIVEIRA','21122026','4500','0','4500','D7105','00'))
lines.append(J52(6,4,'01','1'+'000098765432100'+X('MARIA OLIVEIRA',40),X('QR0123456789ABCDEFGHIJ',79)+X('+5511987654321',30)))
lines.append(TL(6,6,'4500'))
# Lote 7: bills with a bar code (11): a utility bill, an FGTS guide with W.
lines.append(HL(7,'98','11','012'))
lines.append(L(*ab(7,1,'O'),(15,'0'),(16,'00'),(18,'83660000002456700481000012345678926122026172'),
               (62,X('COMPANHIA DE ENERGIA PAULISTA',30)),(92,'21122026'),(100,'21122026'),(108,N('24567',15)),
               (123,X('D7108',20)),(143,X('2026120003',20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(7,2,'O'),(15,'0'),(16,'00'),(18,'85810000001512300651220000000000001234567890'),
               (62,X('CAIXA FGTS',30)),(92,'21122026'),(100,'21122026'),(108,N('15123',15)),
               (123,X('D7109',20)),(143,B(20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(7,3,'W'),(15,'1'),(16,'1'),(17,B(160)),(177,'01'),(179,X('0181',6)),(185,X('1',2)),(187,CNPJ),
               (201,'2026110000054321'),(217,'987654321'),(226,'03'),(228,B(3)),(231,B(10))))
lines.append(TL(7,5,'39690'))
# Lotes 8-12: DARF, GPS, DARF Simples, DARJ and GARE-SP.
lines.append(HL(8,'98','16','012'))
lines.append(Nn(8,'D7110','345678',X('0561',6)+'02'+CNPJ+'16'+'30112026'+'12345678901234567'+N('345678',15)
                +N('1250',15)+N('725',15)+'21122026'+B(18)))
lines.append(TL(8,3,'345678'))
lines.append(HL(9,'98','17','012'))
lines.append(Nn(9,'D7111','120000',X('2100',6)+'01'+CNPJ+'17'+'112026'+N('120000',15)+N('15000',15)+Z(15)+B(45)))
lines.append(TL(9,3,'120000'))
lines.append(HL(10,'98','18','012'))
lines.append(Nn(10,'D7112','81234',X('6106',6)+'02'+CNPJ+'18'+'30112026'+N('15000000',15)+'0000054'+N('81234',15)
                +Z(15)+Z(15)+B(21)))
lines.append(TL(10,3,'81234'))
lines.append(HL(11,'98','21','012'))
lines.append(Nn(11,'D7113','53000',X('0311',6)+'02'+CNPJ+'77123456'+N('202644568',16)+N('53000',15)+Z(15)+Z(15)
                +N('310',15)+'21122026'+'122026'))
lines.append(TL(11,3,'53000'))
lines.append(HL(12,'98','22','012'))
lines.append(Nn(12,'D7114','189040',X('0462',6)+'02'+CNPJ+'22'+'21122026'+'110042490114'+N('1234567',13)+'112026'
                +N('3',13)+N('189040',15)+Z(14)+Z(14)+' '))
lines.append(TL(12,3,'189040'))
# Lote 13: Bradesco slip (30) paid three days late (due Friday 18/12, paid
# Monday): interest 3 x 0.40 and the fine 2.00 as charges on 503.20 paid.
lines.append(HL(13,'98','30','040'))
lines.append(J(13,1,'23798166400000500003381090000012345600543210','TRANSPORTES BOA VIAGEM LTDA','18122026','50000',
               '320','50320','D7106','09'))
lines.append(J52(13,2,'00','2'+'077888999000181'+X('TRANSPORTES BOA VIAGEM LTDA',40),'2'+Z(15)+B(40)+B(53)))
lines.append(TL(13,4,'50320'))
# Lote 14: Itaú slip without face value (31): rebuilt with factor 1674 of
# 28/12/2026 and 210.00; check digit 5.
lines.append(HL(14,'98','31','040'))
lines.append(J(14,1,'34195167400000210001570012345678091234500000','DISTRIBUIDORA AURORA LTDA','28122026','21000',
               '0','21000','D7107','09'))
lines.append(J52(14,2,'00','2'+'044555666000181'+X('DISTRIBUIDORA AURORA LTDA',40),
                 '1'+'000012345678909'+X('JOAO DA SILVA ACOUGUE',40)+B(53)))
lines.append(TL(14,4,'21000'))
lines.append(L((1,'237'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000014'),(24,'000058'),(30,'000000'),(36,B(205))))
assert len(lines) == 58
grava('bradesco_lote_2201.REM', lines)
